#pragma once
// Bodies of several convex parts (a car's boxes) against static triangle
// meshes (private to the physics module). Bullet's compound pair runs one
// convex-mesh test per part, and each of those walks the mesh's tree with
// the part's box. Here one query of the mesh (Bullet's processAllTriangles)
// with the box around all parts gathers the triangles each step, those the
// body's turned box keeps clear of are dropped, and each part then takes
// only the triangles near it and keeps its own contact manifold. A box part makes
// its points with the module's box-triangle contacts (triangle_contacts.h);
// other parts meet each triangle through Bullet's convex-triangle test.
class btCollisionDispatcher;

namespace engine::physics_detail {

// Registers the compound-mesh pair in `dispatcher` (once, after it is made).
void InstallCompoundMeshContacts(btCollisionDispatcher& dispatcher);

}  // namespace engine::physics_detail
