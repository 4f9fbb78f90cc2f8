#pragma once
// One ray against one collision object (private to the physics module).
// Boxes, alone or as parts of a body's compound, get an exact slab test;
// static mesh sections walk their own ray tree (ray_tree.h); other shapes
// go to Bullet's own ray test. Hits reach the callback as
// Bullet reports them: fraction along the ray, world normal, and for a
// compound the child index as the triangle index of the shape info.
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace engine::physics_detail {

void RayTestObject(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                   btCollisionWorld::RayResultCallback& callback);

// The most rays one fan query takes (see RayTestObjectFan).
inline constexpr uint32_t kMaxRayFan = 8;

// Several rays from one point against one object: ray i (from..to[i],
// reported to *callbacks[i]) for each bit i of `rays`, with the same hits
// as RayTestObject ray by ray (bits below kMaxRayFan). The object's pose, its compound's bounds and
// each part's pose are worked out once for all of them.
void RayTestObjectFan(const btVector3& from, const btVector3* to, uint32_t rays,
                      const btCollisionObject* object,
                      btCollisionWorld::RayResultCallback* const* callbacks);

}  // namespace engine::physics_detail
