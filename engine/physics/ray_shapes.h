#pragma once
// One ray against one collision object (private to the physics module).
// Boxes, alone or as parts of a body's compound, get an exact slab test;
// other shapes (a mesh section out of the static grid among them) go to
// Bullet's own ray test. Hits reach the callback as
// Bullet reports them: fraction along the ray, world normal, and for a
// compound the child index as the triangle index of the shape info.
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace engine::physics_detail {

void RayTestObject(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                   btCollisionWorld::RayResultCallback& callback);

}  // namespace engine::physics_detail
