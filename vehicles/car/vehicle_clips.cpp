#include "vehicles/car/vehicle_clips.h"

#include "engine/audio/clip_library.h"
#include "engine/core/random.h"

engine::ClipPtr VehicleClips::Get(const std::string& name) {
  return name.empty() ? nullptr : engine::ClipLibrary::Get(name);
}

engine::ClipPtr VehicleClips::Random(const std::vector<std::string>& names) {
  if (names.empty()) return nullptr;
  return Get(names[engine::Random::Range(0, static_cast<int>(names.size()))]);
}
