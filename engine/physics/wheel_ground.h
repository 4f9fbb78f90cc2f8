#pragma once
// Ground casts of the wheels of one body (private to the physics module).
// One broadphase query covers all of the body's wheel rays; static meshes
// are searched with that box in their own triangle tree, other shapes get
// a ray test each.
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
