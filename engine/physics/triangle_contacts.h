#pragma once
// Boxes against the triangles of static meshes (private to the physics
// module). Bullet already skips a triangle whose plane the box does not
// come near; a box beside a wall or a kerb still reaches the planes of the
// triangles around it, and each of those went through the general convex
// test. A separating-axis test now turns away every pair that is further
// apart than contact distance; the contact points found are the same.
class btCollisionDispatcher;

namespace engine::physics_detail {

// Registers the box-triangle pair in `dispatcher` (once, after it is made).
void InstallBoxTriangleContacts(btCollisionDispatcher& dispatcher);

}  // namespace engine::physics_detail
