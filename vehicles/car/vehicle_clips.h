#pragma once
// Vehicle sound clips by name, through the engine's clip library (a WAV file
// under content/audio/ or a built-in recipe: "engine_high", "skid", ...).
// An empty name means no sound and gives no clip.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

class VehicleClips {
 public:
  static engine::ClipPtr Get(const std::string& name);
  // A random entry of the list (the game's random source); null when empty.
  static engine::ClipPtr Random(const std::vector<std::string>& names);
  // Makes ready now every clip the vehicles share (skid sounds of the ground
  // surfaces, crashes, gear shifts, blow-offs), so a race does not read or
  // synthesise one the first time a car needs it. For scene loads.
  static void PreloadShared();
};
