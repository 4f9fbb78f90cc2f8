#include "engine/nav/nav_mesh.h"

#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/detail/nav_mesh_runtime.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/behaviour.h"
#include "nav_fixture.h"

using namespace engine;
using namespace navtest;

namespace {

// Removes another object in its Start, as the level controller removes the
// tracks that are not raced.
class RemoveOnStart : public Behaviour {
  ENGINE_COMPONENT(RemoveOnStart)
 public:
  Ref<GameObject> target;
  void Start() override {
    if (GameObject* go = target.Get()) Destroy(go);
  }
};

enum class Obstacle { Hole, Box };

class NavObstacleTest : public NavTest, public ::testing::WithParamInterface<Obstacle> {};

}  // namespace

// A 30 m square with a 6 m obstacle in the middle: a hole in the floor, or a
// 2 m high box standing on it (its top is a separate, unreachable surface).
TEST_P(NavObstacleTest, PathGoesRoundTheObstacle) {
  Load([](Scene& s) {
    if (GetParam() == Obstacle::Hole) {
      AddSource(s, "floor", SquareFloor(30.0f, 6.0f));
    } else {
      AddSource(s, "floor", SquareFloor(30.0f));
      AddSource(s, "block", Box({-3, 0, -3}, {3, 2, 3}));
    }
  });
  NavMesh& mesh = nav();
  ASSERT_TRUE(mesh.hasSurface());
  if (GetParam() == Obstacle::Hole) {
    EXPECT_FALSE(mesh.IsOnNavMesh({0, 0, 0})) << "the middle of the hole";
  } else {
    // The box is hollow to the voxels: the floor inside it stays, walled in.
    EXPECT_FALSE(mesh.AreConnected({0, 0, 0}, {-10, 0, 0})) << "the floor inside the box";
  }

  NavMeshPath path;
  ASSERT_TRUE(mesh.CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the obstacle";
  EXPECT_NEAR(path.corners.front().x, -10.0f, 0.05f);
  EXPECT_NEAR(path.corners.back().x, 10.0f, 0.05f);
  for (size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(SegmentNearSquare(path.corners[i - 1], path.corners[i], 3.0f, 0.5f))
        << "segment " << i << " cuts the obstacle";
  for (const Vector3& c : path.corners) EXPECT_LT(std::abs(c.y), 0.3f) << "stays on the floor";
  // Round the side of a 6 m square from 10 m out: longer than 20, far
  // shorter than going round the outside of the square.
  EXPECT_GT(PathLength(path.corners), 20.5f);
  EXPECT_LT(PathLength(path.corners), 26.0f);

  if (GetParam() == Obstacle::Box) {
    EXPECT_TRUE(mesh.IsOnNavMesh({0, 2, 0})) << "the box top is walkable";
    EXPECT_FALSE(mesh.AreConnected({0, 2, 0}, {-10, 0, 0})) << "but not reachable from the floor";
  }
}

INSTANTIATE_TEST_SUITE_P(NavObstacles, NavObstacleTest,
                         ::testing::Values(Obstacle::Hole, Obstacle::Box), [](const auto& info) {
                           return info.param == Obstacle::Hole ? "Hole" : "Box";
                         });

// A circuit of radius 150 m built as four separate quarter sections, each
// authored as the first quarter and turned into place by its transform.
TEST_F(NavTest, ClosedRingConnectsAllTheWayRound) {
  constexpr float kRadius = 150.0f;
  Load([&](Scene& s) {
    for (int k = 0; k < 4; ++k) {
      GameObject* section =
          AddSource(s, "section " + std::to_string(k), RingArc(kRadius, 12.0f, 0.0f, 90.0f, 40));
      section->transform()->SetRotation(Quat::Euler(0.0f, 90.0f * static_cast<float>(k), 0.0f));
    }
    AddSource(s, "island", SquareFloor(20.0f), {400, 0, 0});
  });
  NavMesh& mesh = nav();
  ASSERT_TRUE(mesh.hasSurface());
  EXPECT_EQ(mesh.lastBuild().components, 2) << "the ring and the island";
  EXPECT_EQ(mesh.lastBuild().sources, 5);

  for (float degrees = 0.0f; degrees < 360.0f; degrees += 45.0f) {
    EXPECT_TRUE(mesh.IsOnNavMesh(OnRing(kRadius, degrees))) << degrees;
    EXPECT_TRUE(mesh.AreConnected(OnRing(kRadius, 10.0f), OnRing(kRadius, degrees))) << degrees;
  }
  EXPECT_FALSE(mesh.IsOnNavMesh({0, 0, 0})) << "the infield is not road";

  // Across each seam between sections the path is short: the ring is closed.
  for (float seam : {0.0f, 90.0f, 180.0f, 270.0f}) {
    NavMeshPath path;
    ASSERT_TRUE(
        mesh.CalculatePath(OnRing(kRadius, seam - 8.0f), OnRing(kRadius, seam + 8.0f), path))
        << seam;
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << seam;
    EXPECT_LT(PathLength(path.corners), 2.0f * kRadius * 3.1416f * 20.0f / 360.0f) << seam;
  }
  // Half way round: along the inside of the road, about pi * R.
  NavMeshPath half;
  ASSERT_TRUE(mesh.CalculatePath(OnRing(kRadius, 0.0f), OnRing(kRadius, 180.0f), half));
  EXPECT_EQ(half.status, NavMeshPathStatus::PathComplete);
  EXPECT_GT(PathLength(half.corners), 3.1416f * (kRadius - 6.0f));
  EXPECT_LT(PathLength(half.corners), 3.1416f * kRadius * 1.02f);

  EXPECT_FALSE(mesh.AreConnected(OnRing(kRadius, 0.0f), {400, 0, 0}));
  NavMeshPath toIsland;
  ASSERT_TRUE(mesh.CalculatePath(OnRing(kRadius, 0.0f), {400, 0, 0}, toIsland));
  EXPECT_EQ(toIsland.status, NavMeshPathStatus::PathPartial);
  EXPECT_GT(glm::distance(toIsland.corners.back(), Vector3(400, 0, 0)), 200.0f);
}

struct PointCase {
  const char* name;
  Vector3 point;
  bool onMesh;
};

// A 20 m flat square at height 0 (its outer 1 m or so is left out for the
// agent's radius).
TEST_F(NavTest, PointsOnAndOffTheMesh) {
  Load([](Scene& s) { AddSource(s, "floor", SquareFloor(20.0f)); });
  const PointCase cases[] = {
      {"centre", {0, 0, 0}, true},
      {"3 m above", {0, 3, 0}, true},
      {"6 m above", {0, 6, 0}, false},
      {"5 m below", {0, -5, 0}, false},
      {"in the edge band", {9.5f, 0, 0}, true},
      {"5 m outside the square", {15, 0, 0}, false},
      {"far away", {500, 0, 500}, false},
      {"not a number", {std::nanf(""), 0, 0}, false},
  };
  NavMesh& mesh = nav();
  for (const PointCase& c : cases) EXPECT_EQ(mesh.IsOnNavMesh(c.point), c.onMesh) << c.name;

  NavMeshHit hit;
  EXPECT_FALSE(mesh.SamplePosition({15, 0, 0}, 3.0f, hit));
  EXPECT_FALSE(hit.hit);
  ASSERT_TRUE(mesh.SamplePosition({15, 0, 0}, 10.0f, hit));
  EXPECT_TRUE(hit.hit);
  EXPECT_GT(hit.position.x, 8.0f);
  EXPECT_LT(hit.position.x, 9.5f);
  EXPECT_NEAR(hit.position.z, 0.0f, 0.05f);
  EXPECT_NEAR(hit.distance, 15.0f - hit.position.x, 0.05f);
  ASSERT_TRUE(mesh.SamplePosition({2, 1.5f, -3}, 2.0f, hit));
  EXPECT_NEAR(hit.position.x, 2.0f, 0.01f);
  EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
  EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 0.0f, hit)) << "no search distance";
  EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, -1.0f, hit));

  NavMeshPath path;
  EXPECT_FALSE(mesh.CalculatePath({0, 0, 0}, {15, 0, 0}, path)) << "the end is off the mesh";
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
}

// Every polygon the search box reaches, in Detour's order.
class AllCandidates final : public dtPolyQuery {
 public:
  std::vector<dtPolyRef> refs;
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* found, int count) override {
    refs.insert(refs.end(), found, found + count);
  }
};

// The nearest-point searches against every candidate's closest point, taken
// in Detour's order with the first of equals kept: the same polygon and the
// same point, on a ring road with a raised block and a lower island, from
// points on, beside, over and under them.
namespace {
void RingBlockAndIsland(Scene& s) {
  for (int k = 0; k < 4; ++k) {
    GameObject* section =
        AddSource(s, "section " + std::to_string(k), RingArc(60.0f, 12.0f, 0.0f, 90.0f, 24));
    section->transform()->SetRotation(Quat::Euler(0.0f, 90.0f * static_cast<float>(k), 0.0f));
  }
  AddSource(s, "block", Box({55, 0, -6}, {66, 2.5f, 6}));
  AddSource(s, "island", SquareFloor(20.0f), {0, -3, 0});
}

// The game's three searches: on the mesh, beside the road (the nearest point
// anywhere) and a destination.
struct Search {
  const char* name;
  Vector3 extents;
  bool inBox;  // only a point within the box counts
};
const Search kSearches[] = {{"on the mesh", NavMesh::kOnMeshExtents, true},
                            {"beside the road", Vector3(7.0f), false},
                            {"a destination", NavMeshAgent::kDestinationExtents, true}};

// Every polygon the box around `point` reaches, in Detour's order.
std::vector<dtPolyRef> Candidates(nav_detail::NavMeshRuntime& rt, const Vector3& point,
                                  const Vector3& extents) {
  float p[3] = {point.x, point.y, point.z}, e[3] = {extents.x, extents.y, extents.z};
  AllCandidates all;
  EXPECT_TRUE(dtStatusSucceed(rt.query().queryPolygons(p, e, &rt.filter(), &all)));
  return all.refs;
}

// The nearest of the candidates by a full scan, the first of equals kept;
// ref 0 when none counts.
struct Scanned {
  dtPolyRef ref = 0;
  Vector3 point;
};
Scanned ScanNearest(nav_detail::NavMeshRuntime& rt, const Vector3& point, const Vector3& extents,
                    bool inBox) {
  const float p[3] = {point.x, point.y, point.z}, e[3] = {extents.x, extents.y, extents.z};
  Scanned best;
  float nearest = std::numeric_limits<float>::max();
  for (dtPolyRef ref : Candidates(rt, point, extents)) {
    float q[3];
    if (dtStatusFailed(rt.query().closestPointOnPoly(ref, p, q, nullptr))) continue;
    float d = 0.0f;
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
      d += (q[k] - p[k]) * (q[k] - p[k]);
      inside = inside && std::abs(q[k] - p[k]) <= e[k] + 1e-4f;
    }
    if ((inBox && !inside) || d >= nearest) continue;
    nearest = d;
    best.ref = ref;
    best.point = Vector3(q[0], q[1], q[2]);
  }
  return best;
}
}  // namespace

TEST_F(NavTest, NearestPointSearchesPickWhatAFullScanPicks) {
  Load(RingBlockAndIsland);
  nav_detail::NavMeshRuntime* rt = nav().runtime();
  ASSERT_NE(rt, nullptr);
  int found = 0, checked = 0;
  for (float x = -75.0f; x <= 75.0f; x += 3.7f)
    for (float z = -75.0f; z <= 75.0f; z += 4.1f)
      for (float y : {-4.0f, -1.0f, 0.3f, 2.0f, 3.5f, 7.0f}) {
        const Vector3 point(x, y, z);
        for (const Search& c : kSearches) {
          const Scanned best = ScanNearest(*rt, point, c.extents, c.inBox);
          dtPolyRef ref = 0;
          Vector3 at;
          const bool any = c.inBox ? rt->FindNearest(point, c.extents, ref, at)
                                   : rt->FindClosest(point, c.extents, ref, at);
          ++checked;
          ASSERT_EQ(any, best.ref != 0) << c.name << " at " << x << ", " << y << ", " << z;
          if (!any) continue;
          ++found;
          EXPECT_EQ(ref, best.ref) << c.name << " at " << x << ", " << y << ", " << z;
          EXPECT_EQ(at, best.point) << c.name;
        }
      }
  // Both answers came up often.
  EXPECT_GT(found, checked / 4);
  EXPECT_LT(found, checked * 3 / 4);
}

// Beside a slanted edge, the on-mesh search passes over polygons that miss
// the box seen from above: points just either side of where the box's
// corner or side meets the outline (the edge's outward normal at the
// extents, a hair nearer and farther) find what a full scan finds.
TEST_F(NavTest, OnMeshSearchBesideSlantedEdgesPicksWhatAFullScanPicks) {
  Load(RingBlockAndIsland);
  nav_detail::NavMeshRuntime* rt = nav().runtime();
  ASSERT_NE(rt, nullptr);
  const dtNavMesh& m = rt->mesh();
  const Vector3 e = NavMesh::kOnMeshExtents;
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      for (int j = poly.vertCount - 1, k = 0; k < poly.vertCount; j = k++) {
        const float* a = &tile->verts[poly.verts[j] * 3];
        const float* b = &tile->verts[poly.verts[k] * 3];
        const float dx = b[0] - a[0], dz = b[2] - a[2];
        const float length = std::sqrt(dx * dx + dz * dz);
        if (length < 1e-3f) continue;
        // Either normal; the box's reach along it, corner first.
        for (float sign : {1.0f, -1.0f}) {
          const float nx = sign * dz / length, nz = -sign * dx / length;
          const float reach = std::abs(nx) * e.x + std::abs(nz) * e.z;
          for (float off : {reach - 0.02f, reach - 1e-3f, reach, reach + 1e-3f, reach + 0.02f})
            for (float along : {0.25f, 0.5f}) {
              const Vector3 point(a[0] + dx * along + nx * off, a[1] + 0.5f,
                                  a[2] + dz * along + nz * off);
              const Scanned best = ScanNearest(*rt, point, e, true);
              dtPolyRef ref = 0;
              Vector3 at;
              ASSERT_EQ(rt->FindNearest(point, e, ref, at), best.ref != 0)
                  << point.x << ", " << point.y << ", " << point.z;
              if (!best.ref) continue;
              EXPECT_EQ(ref, best.ref) << point.x << ", " << point.y << ", " << point.z;
              EXPECT_EQ(at, best.point);
            }
        }
      }
    }
  }
}

// A search started from a hint (any polygon, a stale or broken reference)
// answers as the search without one: the same polygon and point, also where
// polygons tie (at their shared corners, where the first in Detour's order
// wins) and where the hint lies outside the box. The driver's chained
// SamplePosition keeps the polygon of each answer for the next point.
TEST_F(NavTest, SearchesFromAHintAnswerAsWithout) {
  Load(RingBlockAndIsland);
  NavMesh& mesh = nav();
  nav_detail::NavMeshRuntime* rt = mesh.runtime();
  ASSERT_NE(rt, nullptr);
  const dtNavMesh& m = rt->mesh();
  std::vector<Vector3> points;
  dtPolyRef farPolygon = 0;
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (!tile || !tile->header) continue;
    if (!farPolygon && tile->header->polyCount > 0) farPolygon = m.getPolyRefBase(tile);
    for (int v = 0; v < tile->header->vertCount; ++v) {
      const float* at = &tile->verts[v * 3];
      points.emplace_back(at[0], at[1] + 0.5f, at[2]);
    }
  }
  for (float x = -75.0f; x <= 75.0f; x += 7.3f)
    for (float z = -75.0f; z <= 75.0f; z += 8.3f)
      for (float y : {-1.0f, 0.3f, 3.5f}) points.emplace_back(x, y, z);
  ASSERT_NE(farPolygon, 0u);

  auto find = [&](const Search& c, const Vector3& p, dtPolyRef hint, dtPolyRef& ref, Vector3& at) {
    return c.inBox ? rt->FindNearest(p, c.extents, ref, at, hint)
                   : rt->FindClosest(p, c.extents, ref, at, hint);
  };
  uint32_t chained = 0;
  for (const Vector3& point : points) {
    for (const Search& c : kSearches) {
      dtPolyRef ref = 0;
      Vector3 at;
      const bool any = find(c, point, 0, ref, at);
      std::vector<dtPolyRef> hints = Candidates(*rt, point, c.extents);
      hints.push_back(farPolygon);
      hints.push_back(~dtPolyRef{0});
      for (dtPolyRef hint : hints) {
        dtPolyRef hintRef = 0;
        Vector3 hintAt;
        ASSERT_EQ(find(c, point, hint, hintRef, hintAt), any)
            << c.name << " at " << point.x << ", " << point.y << ", " << point.z;
        if (!any) continue;
        EXPECT_EQ(hintRef, ref) << c.name << " at " << point.x << ", " << point.y << ", " << point.z
                                << " from " << hint;
        EXPECT_EQ(hintAt, at) << c.name;
      }
    }
    NavMeshHit plain, fromLast;
    const bool found = mesh.SamplePosition(point, 7.0f, plain);
    ASSERT_EQ(mesh.SamplePosition(point, 7.0f, fromLast, chained), found);
    EXPECT_EQ(fromLast.position, plain.position);
    EXPECT_EQ(fromLast.distance, plain.distance);
    if (found) {
      EXPECT_NE(chained, 0u);
    }
  }
}

// The mesh is built in world space: position, turn and even a mirroring
// scale of the source's transform apply.
TEST_F(NavTest, SourcesAreTakenInWorldSpace) {
  Load([](Scene& s) {
    GameObject* floor = AddSource(s, "floor", SquareFloor(20.0f), {50, 2, 0});
    floor->transform()->SetRotation(Quat::Euler(0.0f, 30.0f, 0.0f));
    floor->transform()->SetLocalScale({-1, 1, 1});
  });
  EXPECT_TRUE(nav().IsOnNavMesh({50, 2, 0}));
  EXPECT_TRUE(nav().IsOnNavMesh({55, 2, 3}));
  EXPECT_FALSE(nav().IsOnNavMesh({0, 0, 0}));
  NavMeshHit hit;
  ASSERT_TRUE(nav().SamplePosition({50, 3, 0}, 2.0f, hit));
  EXPECT_NEAR(hit.position.y, 2.0f, 0.3f) << "within a voxel of the surface";
}

enum class Excluded { Inactive, RemovedInStart, SourceRemovedInStart };

class NavExcludedSourceTest : public NavTest, public ::testing::WithParamInterface<Excluded> {};

// Only live drivable meshes count: an inactive track, or one a level
// controller removes in Start (destroyed at the end of the first frame, so
// still present when the mesh is built), is left out.
TEST_P(NavExcludedSourceTest, IsLeftOut) {
  Load([](Scene& s) {
    AddSource(s, "kept track", SquareFloor(20.0f));
    GameObject* level = s.CreateGameObject("other level");
    GameObject* other = AddSource(s, "other track", SquareFloor(20.0f), {100, 0, 0});
    other->transform()->SetParent(level->transform());
    auto* controller = s.CreateGameObject("level controller")->AddComponent<RemoveOnStart>();
    switch (GetParam()) {
      case Excluded::Inactive:
        level->SetActive(false);
        break;
      case Excluded::RemovedInStart:
        controller->target = level;
        break;
      case Excluded::SourceRemovedInStart:
        controller->target = other;
        break;
    }
    s.CreateGameObject("navigator")->AddComponent<NavMeshAgent>();
  });
  NavMesh& mesh = nav();
  EXPECT_TRUE(mesh.isBuilt()) << "built at scene start";
  EXPECT_EQ(mesh.lastBuild().sources, 1);
  EXPECT_TRUE(mesh.IsOnNavMesh({0, 0, 0}));
  EXPECT_FALSE(mesh.IsOnNavMesh({100, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(NavSources, NavExcludedSourceTest,
                         ::testing::Values(Excluded::Inactive, Excluded::RemovedInStart,
                                           Excluded::SourceRemovedInStart),
                         [](const auto& info) {
                           switch (info.param) {
                             case Excluded::Inactive:
                               return "Inactive";
                             case Excluded::RemovedInStart:
                               return "RemovedInStart";
                             default:
                               return "SourceRemovedInStart";
                           }
                         });

TEST_F(NavTest, NoSourcesGivesOneClearWarningAndNoMesh) {
  LogCapture log;
  Load([](Scene& s) {
    s.CreateGameObject("navigator")->AddComponent<NavMeshAgent>();
    s.CreateGameObject("scenery")->AddComponent<MeshFilter>()->mesh = SquareFloor(10.0f);
  });
  NavMesh& mesh = nav();
  EXPECT_TRUE(mesh.isBuilt());
  EXPECT_FALSE(mesh.hasSurface());
  EXPECT_TRUE(mesh.lastBuild().ok);
  EXPECT_FALSE(mesh.IsOnNavMesh({0, 0, 0})) << "a mesh without NavMeshSource is not drivable";
  NavMeshHit hit;
  EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 100.0f, hit));
  NavMeshPath path;
  EXPECT_FALSE(mesh.CalculatePath({0, 0, 0}, {1, 0, 0}, path));
  EXPECT_FALSE(mesh.AreConnected({0, 0, 0}, {1, 0, 0}));
  Frames(5);
  EXPECT_EQ(log.Count("NavMesh: no drivable mesh in scene 'NavTest'"), 1)
      << "built once, not per query";
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// Broken meshes are skipped with a warning naming their object; the rest of
// the scene still gets its mesh.
TEST_F(NavTest, BrokenSourceMeshesAreSkippedByName) {
  LogCapture log;
  Load([](Scene& s) {
    AddSource(s, "good", SquareFloor(20.0f));
    auto broken = std::make_shared<Mesh>(*SquareFloor(10.0f));
    broken->name = "kerb";
    broken->indices[4] = 100000;
    AddSource(s, "bad kerb", broken, {100, 0, 0});
    s.CreateGameObject("no mesh")->AddComponent<NavMeshSource>();
  });
  NavMesh& mesh = nav();
  mesh.Build();
  EXPECT_TRUE(mesh.IsOnNavMesh({0, 0, 0}));
  EXPECT_FALSE(mesh.IsOnNavMesh({100, 0, 0}));
  EXPECT_TRUE(log.Contains("mesh 'kerb' of 'bad kerb' has a triangle index out of range"));
  EXPECT_TRUE(log.Contains("'no mesh' has a NavMeshSource but no mesh"));
}

// Rebuilding after the drivable geometry changed: queries see the new mesh.
TEST_F(NavTest, RebuildPicksUpNewSources) {
  Load([](Scene& s) { AddSource(s, "floor", SquareFloor(20.0f)); });
  NavMesh& mesh = nav();
  EXPECT_FALSE(mesh.IsOnNavMesh({100, 0, 0}));
  const uint32_t before = mesh.version();
  AddSource(scene(), "extension", SquareFloor(20.0f), {100, 0, 0});
  mesh.Build();
  EXPECT_NE(mesh.version(), before);
  EXPECT_TRUE(mesh.IsOnNavMesh({100, 0, 0}));
}

// Drivable meshes that give no surface (turned over, or all too steep) are
// reported, not silently left without a mesh.
TEST_F(NavTest, SourcesWithoutAWalkableSurfaceAreReported) {
  LogCapture log;
  Load([](Scene& s) {
    auto upsideDown = std::make_shared<Mesh>(*SquareFloor(20.0f));
    for (size_t i = 0; i + 2 < upsideDown->indices.size(); i += 3)
      std::swap(upsideDown->indices[i + 1], upsideDown->indices[i + 2]);
    AddSource(s, "turned over", upsideDown);
    GameObject* wall = AddSource(s, "cliff", SquareFloor(20.0f), {100, 0, 0});
    wall->transform()->SetRotation(Quat::Euler(60.0f, 0.0f, 0.0f));
  });
  EXPECT_FALSE(nav().hasSurface());
  EXPECT_EQ(nav().lastBuild().sources, 2);
  EXPECT_TRUE(log.Contains("have no surface wide and flat enough for an agent"));
  EXPECT_FALSE(nav().IsOnNavMesh({0, 0, 0}));
}
