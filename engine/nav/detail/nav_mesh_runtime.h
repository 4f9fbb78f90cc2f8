#pragma once
// The Detour side of a built navigation mesh: the tiled mesh, one query
// object shared by every query and agent of the scene (main thread only),
// the filter, and which polygons are connected to each other.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace engine::nav_detail {

inline void ToFloats(const Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vector3 FromFloats(const float* f) { return Vector3(f[0], f[1], f[2]); }

class NavMeshRuntime {
 public:
  // Takes ownership of `mesh`; `totalPolygons` sizes the path buffers.
  NavMeshRuntime(dtNavMesh* mesh, int totalPolygons);
  ~NavMeshRuntime();
  NavMeshRuntime(const NavMeshRuntime&) = delete;
  NavMeshRuntime& operator=(const NavMeshRuntime&) = delete;

  bool ok() const { return query_ != nullptr; }
  const dtNavMesh& mesh() const { return *mesh_; }
  dtNavMeshQuery& query() { return *query_; }
  const dtQueryFilter& filter() const { return filter_; }
  // Longest path (in polygons) worth asking for: every polygon once.
  int maxPathPolygons() const { return maxPath_; }

  // The polygon nearest `point` (in 3D) whose closest point lies inside the
  // box of half extents round it; false when there is none. `hint`, a
  // polygon likely near (the last answer for a point close by; 0 for none,
  // any reference allowed), only makes the search cheaper: the answer is
  // the same.
  bool FindNearest(const Vector3& point, const Vector3& halfExtents, dtPolyRef& ref,
                   Vector3& nearest, dtPolyRef hint = 0) const;
  // The polygon whose closest point is nearest to `point` in 3D among those
  // in the box; false when there is none. `hint` as for FindNearest.
  bool FindClosest(const Vector3& point, const Vector3& halfExtents, dtPolyRef& ref,
                   Vector3& closest, dtPolyRef hint = 0) const;

  // Each polygon's box (its vertices and its detail mesh's, grown a little),
  // tile by tile as the mesh keeps them: a nearest-polygon search passes
  // over a polygon whose box is no nearer than its best so far.
  struct PolyBox {
    float lo[3], hi[3];
  };
  // Takes the boxes in (once the tiles are in; until then none is passed
  // over).
  void TakePolygonBounds();
  class Bounds {
   public:
    void Build(const dtNavMesh& mesh);
    // The boxes of a tile's polygons, or null when unknown.
    const PolyBox* Of(const dtMeshTile* tile) const;

   private:
    const dtMeshTile* first_ = nullptr;  // the mesh's tile 0
    std::vector<std::vector<PolyBox>> tiles_;
  };

  // Labels the polygons that reach each other; returns the number of groups.
  int LabelComponents();
  // Group of a polygon (0 for an invalid reference).
  uint32_t ComponentOf(dtPolyRef ref) const;

 private:
  dtNavMesh* mesh_;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  int maxPath_ = 1;
  Bounds bounds_;
  std::vector<std::vector<uint32_t>> components_;  // [tile index][polygon index], 1-based
};

}  // namespace engine::nav_detail
