#include "vehicles/car/vexa_ground_materials.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/physics/physic_material.h"
#include "engine/resources/resources.h"

namespace {
constexpr const char* kTableFile = "vehicles/ground_materials.json";
uint64_t gVersion = 0;

std::unique_ptr<Vexa_GroundMaterials>& Slot() {
  static std::unique_ptr<Vexa_GroundMaterials> instance;
  return instance;
}

Vexa_GroundMaterials LoadShipped() {
  Vexa_GroundMaterials table;
  const auto text = engine::Resources::ReadContentFile(kTableFile);
  if (!text) {
    engine::Log::Error(std::string("Ground materials not found: ") + kTableFile);
    return table;
  }
  if (LoadStatus status = LoadGroundMaterials(*text, kTableFile, table); !status) {
    engine::Log::Error(status.message);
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
  Slot()->version = ++gVersion;
  current_ = Slot().get();
}

void Vexa_GroundMaterials::Reset() {
  Slot().reset();
  current_ = nullptr;
}

LoadStatus LoadGroundMaterials(const std::string& text, const std::string& where,
                               Vexa_GroundMaterials& out) {
  nlohmann::json json;
  if (LoadStatus s = ParseJsonText(text, where, json); !s) return s;
  Vexa_GroundMaterials table;
  JsonFieldReader r(json, where);
  r.Read("useTerrainSplatMapForGroundFrictions", table.useTerrainSplatMapForGroundFrictions);
  r.Read("terrainPhysicMaterial", table.terrainPhysicMaterial);
  if (const nlohmann::json* list = r.Array("frictions")) {
    for (size_t i = 0; i < list->size(); ++i) {
      GroundFriction f;
      JsonFieldReader e((*list)[i], where + ": frictions[" + std::to_string(i) + "]");
      e.Read("groundMaterial", f.groundMaterial);
      e.Read("forwardStiffness", f.forwardStiffness);
      e.Read("sidewaysStiffness", f.sidewaysStiffness);
      e.Read("slip", f.slip);
      e.Read("damp", f.damp);
      EmitterLook look;
      bool hasLook = false;
      ReadEmitterLook(e, "groundParticles", look, hasLook);
      if (hasLook) f.groundParticles = look;
      e.Read("groundSound", f.groundSound);
      r.Merge(e.Finish());
      if (f.forwardStiffness < 0.0f || f.sidewaysStiffness < 0.0f || f.damp < 0.0f)
        r.Fail("frictions", "stiffness and damping must not be negative");
      table.frictions.push_back(std::move(f));
    }
  }
  if (LoadStatus status = r.Finish(); !status) return status;
  if (table.frictions.empty()) return LoadStatus::Fail(where + ": no ground materials");
  out = std::move(table);
  return LoadStatus::Ok();
}
