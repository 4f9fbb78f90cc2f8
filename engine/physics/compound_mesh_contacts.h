#pragma once
// Bodies of several convex parts (a car's boxes) against static triangle
// meshes (private to the physics module). Bullet's compound pair runs one
// convex-mesh test per part, and each of those walks the mesh's tree with
// the part's box. Here the tree is walked once per pair with the box around
// all parts, and each part then takes only the triangles near it; each part
// keeps its own contact manifold and meets each triangle as before, so the
// contact points are the same.
class btCollisionDispatcher;

namespace engine::physics_detail {

// Registers the compound-mesh pair in `dispatcher` (once, after it is made).
void InstallCompoundMeshContacts(btCollisionDispatcher& dispatcher);

}  // namespace engine::physics_detail
