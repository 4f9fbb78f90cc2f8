#pragma once
// A sky drawn behind everything: a gradient dome from the zenith through the
// horizon to the ground below it, a sun disc with a glow, and optionally
// stars and a ring of mountain silhouettes on the horizon. The four presets
// are the race environments.
#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/mesh.h"

namespace engine {

struct Sky {
  std::string name;
  Color zenith{0.25f, 0.50f, 0.90f, 1.0f};
  Color horizon{0.70f, 0.82f, 0.95f, 1.0f};
  Color ground{0.35f, 0.36f, 0.34f, 1.0f};
  float horizonSharpness = 2.5f;  // higher: thinner band of horizon colour
  Color sunColor{1.0f, 0.95f, 0.80f, 1.0f};
  float sunSize = 0.035f;  // radius of the disc, radians; 0 hides it
  float sunGlow = 0.35f;   // 0..1
  float stars = 0.0f;      // 0..1 density of stars above the horizon
  bool mountains = false;
  Color mountainColor{0.30f, 0.34f, 0.40f, 1.0f};
  float mountainHeight = 0.08f;  // radians above the horizon at the peaks

  static std::shared_ptr<Sky> Day();
  static std::shared_ptr<Sky> Night();
  static std::shared_ptr<Sky> Evening();
  static std::shared_ptr<Sky> Mountains();
};

using SkyPtr = std::shared_ptr<Sky>;

}  // namespace engine
