/*
 * Supplies the surface table that wheels match their ground hits against. JSON entries become
 * records, and material names are reduced to the form their keys are compared in. The first
 * manager to wake becomes the shared instance. Loading runs from the shipped file through the
 * general reader, and a failure at either stage comes back as a status.
 */
#include "vehicles/kit/surface_manager.h"

#include "content/builder/common/json_fields.h"
#include "engine/resources/resources.h"

namespace {
constexpr std::string_view kInstanceSuffix = " (Instance)";

std::optional<SurfaceType> SurfaceTypeFromName(std::string_view name) {
  if (name == "OnRoad") return SurfaceType::OnRoad;
  if (name == "OffRoad") return SurfaceType::OffRoad;
  return std::nullopt;
}
}  // namespace

// Takes off one suffix at most: "Grass (Instance)" gives "Grass". The result is a view into the
// caller's text, so that text must outlive it.
std::string_view SurfaceManager::BaseMaterialName(std::string_view name) {
  if (name.size() >= kInstanceSuffix.size() && name.ends_with(kInstanceSuffix))
    name.remove_suffix(kInstanceSuffix.size());
  return name;
}

void SurfaceManager::Awake() {
  if (!instance) instance = this;
}

void SurfaceManager::OnDestroy() {
  // A second manager being destroyed leaves the registered one in place.
  if (instance.Get() == this) instance = nullptr;
}

LoadStatus ReadSurfaces(const content::Json& json, const std::string& file,
                        std::vector<PhysicMaterialSurface>& out) {
  content::JsonReader reader(file);
  std::vector<PhysicMaterialSurface> surfaces;
  content::JsonFields top(reader, json, "");
  if (const content::Json* list = top.Array("physicMaterialSurface")) {
    for (size_t i = 0; i < list->size() && reader.ok(); ++i) {
      PhysicMaterialSurface s;
      content::JsonFields f(reader, (*list)[i],
                            top.Path("physicMaterialSurface[" + std::to_string(i) + "]"));
      f.Read("surfaceName", s.surfaceName);
      f.ReadEnum("surfaceType", s.surfaceType, &SurfaceTypeFromName);
      f.Read("physicMaterial", s.key);
      f.Read("skidSound", s.skidSound);
      f.Read("allowSkidmark", s.allowSkidmark);
      f.Read("isPenaltySurface", s.isPenaltySurface);
      f.Finish();
      if (reader.ok() && s.key.empty()) f.Fail("physicMaterial", "must not be empty");
      surfaces.push_back(std::move(s));
    }
  }
  top.Finish();
  // `out` is replaced only once the whole table has been read, so an error leaves the caller's
  // entries as they were.
  if (!reader.ok()) return LoadStatus::Of(reader);
  out = std::move(surfaces);
  return LoadStatus::Ok();
}

LoadStatus LoadShippedSurfaces(std::vector<PhysicMaterialSurface>& out) {
  const std::string file = engine::Resources::ContentDirectory() + "/vehicles/kit_surfaces.json";
  content::Loaded<content::Json> json = content::ReadJsonFile(file);
  if (!json) return LoadStatus::Fail(json.error());
  return ReadSurfaces(json.value(), file, out);
}
