#pragma once
// How a body's weight spreads over its wheels (private to the physics
// module).
#include "engine/math/vector.h"

namespace engine::physics_detail {

// Shares of `mass` carried by `count` wheels at `points` (positions in the
// ground plane relative to the centre of mass): the least-squares smallest
// shares that add up to the mass and balance about the centre. Shares are
// never negative (a centre outside the wheels leaves the far ones empty).
void ComputeSprungMasses(float mass, const Vector2* points, int count, float* out);

}  // namespace engine::physics_detail
