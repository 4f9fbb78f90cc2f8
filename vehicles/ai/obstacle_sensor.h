#pragma once
// Casts the opponent driver's six obstacle rays (obstacle_rays.h) through
// the physics scene. Triggers never count, and neither do the driver's own
// vehicle's colliders: a ray that meets its own body goes on past it. No
// allocation per cast.
#include <cstdint>

#include "engine/math/vector.h"
#include "vehicles/ai/obstacle_rays.h"

namespace engine {
class Rigidbody;
}

// `origin` is the front axle point; `forward` and `right` the vehicle's unit
// axes (angles turn about their cross product, the vehicle's up). `self` is
// the vehicle's body, or null.
ObstacleRayHits CastObstacleRays(const engine::Vector3& origin, const engine::Vector3& forward,
                                 const engine::Vector3& right, const ObstacleRayLengths& lengths,
                                 uint32_t layerMask, const engine::Rigidbody* self);
