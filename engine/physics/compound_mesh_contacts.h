#pragma once
// Bodies of several convex parts (a car's boxes) against static triangle
// meshes (private to the physics module). Bullet's compound pair runs one
// convex-mesh test per part, and each of those walks the mesh's tree with
// the part's box. Here a pair keeps the triangles of a section near the
// body from step to step (walking the tree again only when the body's box
// leaves the box they were gathered with), takes those Bullet's walk with
// the box around all parts would find, and each part then takes only the
// triangles near it and keeps its own contact manifold. A box part makes
// its points with the module's box-triangle contacts (triangle_contacts.h);
// other parts meet each triangle through Bullet's convex-triangle test.
class btCollisionDispatcher;

namespace engine::physics_detail {

// Registers the compound-mesh pair in `dispatcher` (once, after it is made).
void InstallCompoundMeshContacts(btCollisionDispatcher& dispatcher);

// For tests: while on, the pair takes a mesh's triangles from Bullet's own
// mesh query every step instead of the triangles it keeps near the body.
void UseBulletMeshQuery(bool on);

}  // namespace engine::physics_detail
