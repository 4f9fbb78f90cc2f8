#pragma once
// Casts the opponent driver's six obstacle rays (obstacle_rays.h) through
// the physics scene. Triggers never count, and neither do the driver's own
// vehicle's colliders: a ray that meets its own body goes on past it. A
// surface that faces up (within 45 degrees of the vehicle's up) is road to
// drive on, not an obstacle: the ray ends there without a hit (a scene
// may also leave its road out of the layer mask). No allocation per cast.
#include <cstdint>

#include "engine/math/vector.h"
#include "vehicles/ai/obstacle_rays.h"

namespace engine {
class Rigidbody;
}

// `origin` is the front axle point; `forward`, `right` and `up` the
// vehicle's unit axes (ray angles turn about `up`, positive to the right).
// `self` is the vehicle's body, or null.
struct ObstacleFrame {
  engine::Vector3 origin;
  engine::Vector3 forward;
  engine::Vector3 right;
  engine::Vector3 up;
};
ObstacleRayHits CastObstacleRays(const ObstacleFrame& frame, const ObstacleRayLengths& lengths,
                                 uint32_t layerMask, const engine::Rigidbody* self);

// Cosine of the steepest slope that still counts as road.
inline constexpr float kRoadSlopeCos = 0.7071f;
