/*
 * Parses the surface table from JSON and keeps one copy in a function-local slot, with a raw
 * pointer beside it that the inline accessor tests. Loading, replacing and resetting change slot
 * and pointer together, since a pointer left behind would refer to a freed table. A table put in
 * the slot takes the next number from a counter that Reset leaves alone, so an index cached under
 * an older version can be told apart.
 */
#include "vehicles/car/vexa_ground_materials.h"

#include <memory>

#include "content/builder/common/json_fields.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/physics/physic_material.h"
#include "engine/resources/resources.h"

namespace {
// An engine context that starts or ends reads the shipped table again on the
// next use.
[[maybe_unused]] const bool kTableReset =
    engine::EngineContext::RegisterService(&kTableReset, &Vexa_GroundMaterials::Reset);
}  // namespace

namespace {
constexpr const char* kTableFile = "vehicles/ground_materials.json";
// Raised before use, so the first table installed gets 1 and the struct's default 0 marks one that
// was not installed.
uint64_t gVersion = 0;

std::unique_ptr<Vexa_GroundMaterials>& Slot() {
  static std::unique_ptr<Vexa_GroundMaterials> instance;
  return instance;
}

// A failed read still yields a table, an empty one, for which any index resolves to the neutral
// surface. Load keeps it, so the file is not tried again until Reset.
Vexa_GroundMaterials LoadShipped() {
  Vexa_GroundMaterials table;
  const auto text = engine::Resources::ReadContentFile(kTableFile);
  if (!text) {
    engine::Log::Error(std::string("Ground materials not found: ") + kTableFile);
    return table;
  }
  if (LoadStatus status = LoadGroundMaterials(*text, kTableFile, table); !status) {
    engine::Log::Error(status.message());
    return Vexa_GroundMaterials{};
  }
  return table;
}
}  // namespace

int Vexa_GroundMaterials::SurfaceIndex(const engine::PhysicMaterial* material) const {
  if (!material) return 0;
  const std::string& name = material->name;
  for (int i = static_cast<int>(frictions.size()) - 1; i >= 0; --i)
    if (frictions[i].groundMaterial == name) return i;
  return 0;
}

const GroundFriction& Vexa_GroundMaterials::Surface(int index) const {
  static const GroundFriction kNeutral;
  if (index < 0 || index >= static_cast<int>(frictions.size())) {
    // An index cached from a longer table lands on the default surface instead of reading past the
    // end.
    return frictions.empty() ? kNeutral : frictions[0];
  }
  return frictions[index];
}

Vexa_GroundMaterials& Vexa_GroundMaterials::Load() {
  auto& slot = Slot();
  if (!slot) {
    slot = std::make_unique<Vexa_GroundMaterials>(LoadShipped());
    slot->version = ++gVersion;
  }
  current_ = slot.get();
  return *slot;
}

void Vexa_GroundMaterials::SetInstance(const Vexa_GroundMaterials& table) {
  Slot() = std::make_unique<Vexa_GroundMaterials>(table);
  // Overwrites the version copied from `table`, so putting the same table back still counts as a
  // change.
  Slot()->version = ++gVersion;
  current_ = Slot().get();
}

void Vexa_GroundMaterials::Reset() {
  Slot().reset();
  current_ = nullptr;
}

LoadStatus LoadGroundMaterials(const std::string& text, const std::string& file,
                               Vexa_GroundMaterials& out) {
  content::Loaded<content::Json> json = content::ParseJsonText(text, file);
  if (!json) return LoadStatus::Fail(json.error());
  Vexa_GroundMaterials table;
  content::JsonReader reader(file);
  content::JsonFields r(reader, json.value(), "");
  r.Read("useTerrainSplatMapForGroundFrictions", table.useTerrainSplatMapForGroundFrictions);
  r.Read("terrainPhysicMaterial", table.terrainPhysicMaterial);
  if (const content::Json* list = r.Array("frictions")) {
    for (size_t i = 0; i < list->size() && reader.ok(); ++i) {
      GroundFriction f;
      content::JsonFields e(reader, (*list)[i], content::JsonReader::Index("frictions", i));
      e.Read("groundMaterial", f.groundMaterial);
      e.Read("forwardStiffness", f.forwardStiffness, 0.0f, 10.0f);
      e.Read("sidewaysStiffness", f.sidewaysStiffness, 0.0f, 10.0f);
      e.Read("slip", f.slip, 0.0f, 10.0f);
      e.Read("damp", f.damp, 0.0f, 100.0f);
      EmitterLook look;
      bool hasLook = false;
      ReadEmitterLook(e, "groundParticles", look, hasLook);
      if (hasLook) f.groundParticles = look;
      e.Read("groundSound", f.groundSound);
      e.Finish();
      table.frictions.push_back(std::move(f));
    }
  }
  r.Finish();
  // A missing or empty list is an error because index 0 has to be a default surface. Checked only
  // while nothing else has failed, so an earlier error is the one reported.
  if (reader.ok() && table.frictions.empty()) r.Fail("frictions", "no ground materials");
  if (!reader.ok()) return LoadStatus::Of(reader);
  out = std::move(table);
  return LoadStatus::Ok();
}
