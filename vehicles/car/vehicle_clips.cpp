/*
 * Turns clip names into clips: an empty name gives null before the library is asked, and both the
 * random pick and the preload go through that same lookup.
 */
#include "vehicles/car/vehicle_clips.h"

#include "engine/audio/clip_library.h"
#include "engine/core/random.h"
#include "vehicles/car/vexa_ground_materials.h"
#include "vehicles/car/vexa_settings.h"

engine::ClipPtr VehicleClips::Get(const std::string& name) {
  return name.empty() ? nullptr : engine::ClipLibrary::Get(name);
}

engine::ClipPtr VehicleClips::Random(const std::vector<std::string>& names) {
  // An empty list has no entry to index, so it returns before the random source is drawn from.
  if (names.empty()) return nullptr;
  return Get(names[engine::Random::Range(0, static_cast<int>(names.size()))]);
}

void VehicleClips::PreloadShared() {
  for (const GroundFriction& surface : Vexa_GroundMaterials::Instance().frictions)
    Get(surface.groundSound);
  const Vexa_Settings& settings = Vexa_Settings::Instance();
  for (const auto* list :
       {&settings.crashClips, &settings.gearShiftingClips, &settings.blowoutClip})
    for (const std::string& name : *list) Get(name);
}
