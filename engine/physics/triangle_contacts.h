#pragma once
// Boxes against the triangles of static meshes (private to the physics
// module). Bullet already skips a triangle whose plane the box does not
// come near; a box beside a wall or a kerb still reaches the planes of the
// triangles around it, and each of those went through the general convex
// test. A separating-axis test now turns away every pair that is further
// apart than contact distance; the contact points found are the same.
#include <LinearMath/btVector3.h>

class btCollisionDispatcher;

namespace engine::physics_detail {

// Registers the box-triangle pair in `dispatcher` (once, after it is made).
void InstallBoxTriangleContacts(btCollisionDispatcher& dispatcher);

// Rounding slack the pair adds to the contact distance (m).
inline constexpr btScalar kBoxTriangleSlack = btScalar(1e-3);

// True when some axis separates the box's core (`centre`, unit `axes`,
// half extents without margin) from the triangle by more than `reach`: the
// pair is too far apart for a contact point. The same test the box-triangle
// pair runs first.
bool BoxTriangleSeparated(const btVector3& centre, const btVector3 axes[3], const btVector3& half,
                          const btVector3 tri[3], btScalar reach);

}  // namespace engine::physics_detail
