#pragma once
// The bounded set of point and spot lights the renderer uses. Each frame
// and camera, GatherLocalLights keeps the enabled local lights whose reach
// the camera can see, nearest to the camera first, at most kMaxFrameLights;
// each draw then takes the first kMaxLightsPerDraw of those whose reach
// touches its bounds. A scene may hold any number of lamps: the cost per
// pixel stays bounded, and far lights (which would add little) drop out.
// Works headless (plain data), so the choice is testable without a window.
#include <functional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/bounds.h"

namespace engine {

inline constexpr int kMaxFrameLights = 32;
inline constexpr int kMaxLightsPerDraw = 8;

// One local light as the shaders take it.
struct LocalLight {
  Vector3 position{0.0f};
  float range = 1.0f;          // metres
  Vector3 color{0.0f};         // rgb × intensity
  Vector3 direction{0, 0, 1};  // spot: the way it shines
  float cosOuter = -2.0f;      // spot: cosine of half the cone; point: -2 (everywhere)
  float cosInner = -1.0f;      // spot: full strength inside this cosine
  float distance = 0.0f;       // from the camera
};

// The enabled local lights of the running scenes whose reach passes
// `visible` (the camera's frustum test; null: every light), sorted by
// distance from `eye`, at most `max`.
std::vector<LocalLight> GatherLocalLights(const Vector3& eye,
                                          const std::function<bool(const Bounds&)>& visible,
                                          int max = kMaxFrameLights);

// The indices (into `lights`, in their order) of at most `max` lights whose
// reach touches `bounds`, written to `out`; returns how many.
int PickLightsFor(const std::vector<LocalLight>& lights, const Bounds& bounds, int max, int* out);

}  // namespace engine
