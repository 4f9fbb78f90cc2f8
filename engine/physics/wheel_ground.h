#pragma once
// Ground casts of the wheels of one body (private to the physics module).
// Each ray reads the static mesh triangles of the grid cells under its
// footprint (static_grid.h); one broadphase query covers all of the body's
// rays for everything else: a static mesh section out of the grid is
// searched with that box in its own triangle tree, other shapes get a ray
// test each.
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {

struct WheelRay {
  // In.
  btVector3 from, to;
  float length = 0.0f;
  int layer = 0;
  uint32_t touches = 0;  // layers the wheel's layer collides with
  // Out: the nearest hit.
  bool hit = false;
  float distance = 0.0f;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
  ColliderRecord* collider = nullptr;
  const btCollisionObject* object = nullptr;
};

void CastWheelRays(WorldImpl& world, const BodyRecord& body, WheelRay* rays, int count);

}  // namespace engine::physics_detail
