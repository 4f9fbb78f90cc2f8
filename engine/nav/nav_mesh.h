#pragma once
// The navigation mesh of one scene: polygons over the drivable surfaces,
// built with Recast from every active object that carries a NavMeshSource
// and a MeshFilter (its mesh in world space), and queried with Detour.
//
// The mesh is built once per scene, when the scene has started (after every
// Awake/OnEnable/Start of its objects), or at the first query if the system
// was added later. Objects marked for destruction are left out, so a level
// controller that removes the other tracks in Start gets the kept one only.
// A scene without sources gets an empty mesh and one warning; every query
// then answers "not on the mesh". Call Build() again after the drivable
// geometry changes.
//
// All queries run on the main thread. Points are world positions in metres.
#include <cstdint>
#include <memory>

#include "engine/math/vector.h"
#include "engine/nav/nav_mesh_build_settings.h"
#include "engine/nav/nav_mesh_types.h"
#include "engine/scene/scene.h"

namespace engine {

namespace nav_detail {
class NavMeshRuntime;
}

class NavMesh final : public SceneSystem {
 public:
  // Half extents (m) of the box searched around a point: a point is on the
  // mesh when a polygon lies within it. Also used for the ends of a path.
  static constexpr Vector3 kOnMeshExtents{2.0f, 4.0f, 2.0f};

  explicit NavMesh(Scene& scene);
  ~NavMesh() override;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The scene's navigation mesh, added when missing.
  static NavMesh& Of(Scene& scene);
  // The active scene's, or null without an active scene.
  static NavMesh* Active();

  // Used by the next build; change before the scene starts.
  NavMeshBuildSettings settings;

  void OnSceneStarted() override;

  // Builds now from the scene's sources, replacing the previous mesh. Agents
  // find their polygons again on their next use.
  const NavMeshBuildReport& Build();
  bool isBuilt() const { return built_; }
  // Builds if needed; true when the mesh has at least one polygon.
  bool hasSurface();
  const NavMeshBuildReport& lastBuild() const { return report_; }
  // Changes with every build; agents compare it to drop stale polygons.
  uint32_t version() const { return version_; }

  // The nearest point of the mesh within `maxDistance` m of `point`.
  bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit);
  // The same answer, searched from `polygon`: the polygon last found for a
  // point nearby (0 for none); it becomes the polygon nearest this point
  // (even one past maxDistance; 0 when none is in the box). A caller asking
  // about a moving point each frame pays less.
  bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit, uint32_t& polygon);
  // True when `point` is on the mesh (a polygon within kOnMeshExtents).
  bool IsOnNavMesh(const Vector3& point);
  // Path between two points on the mesh, as corners from `from` to `to`.
  // A destination that cannot be reached gives a partial path (true, status
  // PathPartial); ends off the mesh give false and PathInvalid.
  bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
  // True when both points are on the mesh and a path joins them.
  bool AreConnected(const Vector3& a, const Vector3& b);

  // The Detour state, for NavMeshAgent; builds if needed. Null while the
  // mesh is empty.
  nav_detail::NavMeshRuntime* runtime();

 private:
  Scene& scene_;
  std::unique_ptr<nav_detail::NavMeshRuntime> runtime_;
  NavMeshBuildReport report_;
  bool built_ = false;
  uint32_t version_ = 0;
};

}  // namespace engine
