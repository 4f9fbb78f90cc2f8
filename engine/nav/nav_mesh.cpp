/*
 * Builds a scene's navigation mesh on demand and answers point, path and connectivity questions
 * against it. Each point query fetches the mesh through runtime(), which builds it if no build has
 * run yet, and maps its world points to polygons before doing anything else. Build() replaces the
 * mesh, the report and the version together, so polygon references from before it are stale. A
 * null runtime after a build means there is nothing to stand on, and the queries then return
 * false.
 */
#include "engine/nav/nav_mesh.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/detail/nav_mesh_builder.h"
#include "engine/nav/detail/nav_mesh_runtime.h"
#include "engine/nav/detail/source_geometry.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace engine {

using nav_detail::FromFloats;
using nav_detail::NavMeshRuntime;
using nav_detail::ToFloats;

NavMesh::NavMesh(Scene& scene) : scene_(scene) {}
// Defined here because the header only forward-declares NavMeshRuntime, and unique_ptr needs the
// full type to delete it.
NavMesh::~NavMesh() = default;

NavMesh& NavMesh::Of(Scene& scene) { return scene.GetOrAddSystem<NavMesh>(); }

NavMesh* NavMesh::Active() {
  Scene* scene = SceneManager::GetActiveScene();
  return scene ? &Of(*scene) : nullptr;
}

void NavMesh::OnSceneStarted() {
  // A mesh already built by an early query is kept, so geometry changed since then needs an
  // explicit Build().
  if (!built_) Build();
}

const NavMeshBuildReport& NavMesh::Build() {
  const double start = Time::WallClockSeconds();
  // Pointers handed out by runtime() dangle from here on.
  runtime_.reset();
  report_ = NavMeshBuildReport{};
  const nav_detail::SourceGeometry geometry = nav_detail::CollectSources(scene_);
  report_.sources = geometry.sources;
  report_.triangles = geometry.triangleCount();
  if (geometry.empty()) {
    Log::Warning("NavMesh: no drivable mesh in scene '" + scene_.name() +
                 "' (no active object with a NavMeshSource and a MeshFilter); agents are not on "
                 "the navigation mesh");
    report_.ok = true;
  } else {
    runtime_ = nav_detail::BuildNavMesh(geometry, settings, report_);
  }
  report_.milliseconds = (Time::WallClockSeconds() - start) * 1000.0;
  // Set even when no mesh came out; otherwise each query on an empty scene would build again.
  built_ = true;
  ++version_;
  if (runtime_) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", report_.milliseconds);
    Log::Info("NavMesh: built for scene '" + scene_.name() + "': " +
              std::to_string(report_.polygons) + " polygons in " + std::to_string(report_.tiles) +
              " tiles from " + std::to_string(report_.sources) + " sources (" + ms + " ms)");
  } else if (report_.ok && !geometry.empty()) {
    Log::Warning("NavMesh: the drivable meshes of scene '" + scene_.name() +
                 "' have no surface wide and flat enough for an agent (check the winding, the "
                 "slope and the agent radius); agents are not on the navigation mesh");
  }
  return report_;
}

NavMeshRuntime* NavMesh::runtime() {
  if (!built_) Build();
  return runtime_.get();
}

bool NavMesh::hasSurface() { return runtime() != nullptr; }

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) {
  uint32_t polygon = 0;
  return SamplePosition(point, maxDistance, hit, polygon);
}

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "polygon references are 32-bit");

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit,
                             uint32_t& polygon) {
  hit = NavMeshHit{};
  // `polygon` is both input and output, so the hint is saved before the reset that makes the early
  // returns report 0.
  const dtPolyRef hint = polygon;
  polygon = 0;
  NavMeshRuntime* rt = runtime();
  // Written as !(x > 0) so that NaN is refused too.
  if (!rt || !(maxDistance > 0.0f) || !std::isfinite(maxDistance) || !Vec3::IsFinite(point))
    return false;
  dtPolyRef ref = 0;
  Vector3 closest;
  if (!rt->FindClosest(point, Vector3(maxDistance), ref, closest, hint)) return false;
  polygon = ref;
  const float distance = Vec3::Distance(point, closest);
  // The box reaches further than the radius: with maxDistance 2, a point offset by (1.5, 0, 1.5)
  // fits the box but is 2.12 m away.
  if (distance > maxDistance) return false;
  hit.position = closest;
  hit.distance = distance;
  hit.hit = true;
  return true;
}

bool NavMesh::IsOnNavMesh(const Vector3& point) {
  NavMeshRuntime* rt = runtime();
  if (!rt || !Vec3::IsFinite(point)) return false;
  dtPolyRef ref = 0;
  Vector3 nearest;
  return rt->FindNearest(point, kOnMeshExtents, ref, nearest);
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
  path.Clear();
  NavMeshRuntime* rt = runtime();
  if (!rt || !Vec3::IsFinite(from) || !Vec3::IsFinite(to)) return false;
  dtPolyRef startRef = 0, endRef = 0;
  Vector3 start, end;
  if (!rt->FindNearest(from, kOnMeshExtents, startRef, start) ||
      !rt->FindNearest(to, kOnMeshExtents, endRef, end))
    return false;

  std::vector<dtPolyRef> polys(static_cast<size_t>(rt->maxPathPolygons()));
  int count = 0;
  float s[3], e[3];
  ToFloats(start, s);
  ToFloats(end, e);
  const dtStatus status = rt->query().findPath(startRef, endRef, s, e, &rt->filter(), polys.data(),
                                               &count, static_cast<int>(polys.size()));
  if (dtStatusFailed(status) || count == 0) return false;
  // When the goal can't be reached, findPath still succeeds with a path that ends on another
  // polygon.
  const bool complete = polys[static_cast<size_t>(count) - 1] == endRef;
  // Pulls the end point onto the last polygon reached, so the corners stay within the path found.
  if (!complete)
    rt->query().closestPointOnPoly(polys[static_cast<size_t>(count) - 1], e, e, nullptr);

  // Three polygons share two edges, so start, end and a turn at each make four corners, within the
  // five slots.
  std::vector<float> corners(static_cast<size_t>(count + 2) * 3);
  int cornerCount = 0;
  if (dtStatusFailed(rt->query().findStraightPath(s, e, polys.data(), count, corners.data(),
                                                  nullptr, nullptr, &cornerCount, count + 2)))
    return false;
  path.corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i)
    path.corners.push_back(FromFloats(&corners[static_cast<size_t>(i) * 3]));
  path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return true;
}

bool NavMesh::AreConnected(const Vector3& a, const Vector3& b) {
  NavMeshRuntime* rt = runtime();
  if (!rt || !Vec3::IsFinite(a) || !Vec3::IsFinite(b)) return false;
  dtPolyRef ra = 0, rb = 0;
  Vector3 pa, pb;
  if (!rt->FindNearest(a, kOnMeshExtents, ra, pa) || !rt->FindNearest(b, kOnMeshExtents, rb, pb))
    return false;
  const uint32_t ca = rt->ComponentOf(ra);
  // Group 0 means an invalid reference; without the first test two invalid ones would count as
  // connected.
  return ca != 0 && ca == rt->ComponentOf(rb);
}

}  // namespace engine
