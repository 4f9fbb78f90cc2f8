#pragma once
// The drivable triangles of a scene in world space, gathered for Recast.
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace engine {
class Scene;
class NavMeshSource;

namespace nav_detail {

struct SourceGeometry {
  std::vector<float> vertices;       // x, y, z per vertex, world space
  std::vector<int> triangles;        // three vertex indices per triangle
  std::vector<unsigned char> areas;  // Recast area per triangle (1 + source area)
  Vector3 boundsMin{0.0f}, boundsMax{0.0f};
  int sources = 0;
  int triangleCount() const { return static_cast<int>(areas.size()); }
  bool empty() const { return areas.empty(); }
};

// Every active NavMeshSource with a MeshFilter in the scene, skipping objects
// that are being destroyed. Bad meshes (indices out of range, no triangles)
// are skipped with a warning naming the object; non-finite triangles are
// dropped. A mirrored transform has its winding flipped back.
SourceGeometry CollectSources(const Scene& scene);

// Whether a NavMeshSource counts: its object is active in the hierarchy and
// neither it nor an ancestor nor the component is being destroyed.
bool IsLiveSource(const NavMeshSource& source);

}  // namespace nav_detail
}  // namespace engine
