#include "engine/nav/nav_mesh_agent.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/nav/detail/nav_mesh_runtime.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/instantiate.h"
#include "nav_fixture.h"

using namespace engine;
using namespace navtest;

namespace {

// A 30 m square with a 6 m box standing in the middle.
void SquareWithBlock(Scene& s) {
  AddSource(s, "floor", SquareFloor(30.0f));
  AddSource(s, "block", Box({-3, 0, -3}, {3, 2, 3}));
}

NavMeshAgent* AddAgent(Scene& s, Vector3 at, const std::string& name = "navigator") {
  GameObject* go = s.CreateGameObject(name);
  go->transform()->SetPosition(at);
  return go->AddComponent<NavMeshAgent>();
}

// Drives a "car" along +x and puts its navigator child on the front axle
// every frame, as the opponent driver does.
class AxleDriver : public Behaviour {
  ENGINE_COMPONENT(AxleDriver)
 public:
  Ref<Transform> navigator;
  float speed = 5.0f;
  std::vector<Vector3> placed;
  void Update() override {
    transform()->Translate(Vector3(speed * Time::deltaTime, 0, 0), Space::World);
    if (Transform* n = navigator.Get()) {
      n->SetPosition(transform()->position() + transform()->forward() * 1.4f);
      placed.push_back(n->position());
    }
  }
};

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }

// The corner an agent at `at` steers for: the path's first corner more than
// 0.1 m away, or its end.
size_t FirstCornerAwayFrom(const NavMeshPath& path, Vector3 at) {
  for (size_t i = 1; i < path.corners.size(); ++i)
    if (glm::distance(path.corners[i], at) > 0.1f) return i;
  return path.corners.size() - 1;
}

// Whether the polygons Detour's search walks from `from` to `to` pass a
// link that covers only a share of a tile-border edge.
bool CrossesPartLink(NavMesh& mesh, Vector3 from, Vector3 to) {
  nav_detail::NavMeshRuntime* rt = mesh.runtime();
  dtPolyRef a = 0, b = 0;
  Vector3 pa, pb;
  if (!rt->FindNearest(from, NavMesh::kOnMeshExtents, a, pa) ||
      !rt->FindNearest(to, NavMesh::kOnMeshExtents, b, pb))
    return false;
  std::vector<dtPolyRef> polys(static_cast<size_t>(rt->maxPathPolygons()));
  float s[3] = {pa.x, pa.y, pa.z}, e[3] = {pb.x, pb.y, pb.z};
  int count = 0;
  rt->query().findPath(a, b, s, e, &rt->filter(), polys.data(), &count,
                       static_cast<int>(polys.size()));
  const dtNavMesh& nav = rt->mesh();
  for (int i = 0; i + 1 < count; ++i) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    nav.getTileAndPolyByRefUnsafe(polys[static_cast<size_t>(i)], &tile, &poly);
    for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
      const dtLink& link = tile->links[l];
      if (link.ref == polys[static_cast<size_t>(i) + 1] && link.side != 0xff &&
          (link.bmin != 0 || link.bmax != 255))
        return true;
    }
  }
  return false;
}

}  // namespace

// The agent heads for the first corner beside the block, not straight at
// its destination, and walks there round the block.
TEST_F(NavTest, AgentFindsItsWayRoundTheObstacle) {
  Ref<NavMeshAgent> agent;
  Load([&](Scene& s) {
    SquareWithBlock(s);
    agent = AddAgent(s, {-10, 0, 0.5f});
  });
  ASSERT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->desiredVelocity(), Vector3(0.0f)) << "no destination yet";

  ASSERT_TRUE(agent->SetDestination({10, 0, 0.5f}));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  const Vector3 corner = agent->steeringTarget();
  EXPECT_GT(DistanceToSquare(corner, 3.0f), 0.5f) << "the corner is beside the block";
  EXPECT_GT(std::abs(corner.z), 3.0f);
  EXPECT_LT(corner.x, 0.0f) << "the first corner comes before the block";
  const Vector3 desired = agent->desiredVelocity();
  EXPECT_NEAR(glm::length(desired), agent->speed, 1e-3f);
  const Vector3 towardsCorner = glm::normalize(corner - agent->nextPosition());
  EXPECT_GT(glm::dot(glm::normalize(desired), towardsCorner), 0.9999f);
  const float remaining = agent->remainingDistance();
  EXPECT_GT(remaining, 20.5f);
  EXPECT_LT(remaining, 26.0f);

  // Walk it there.
  float closest = 1e9f;
  Vector3 lastMove(0.0f);
  for (int frame = 0; frame < 600 && agent->remainingDistance() > 0.05f; ++frame) {
    const Vector3 before = agent->transform()->position();
    Frames(1);
    const Vector3 after = agent->transform()->position();
    if (glm::distance(before, after) > 1e-3f) lastMove = after - before;
    closest = std::min(closest, DistanceToSquare(after, 3.0f));
    ASSERT_TRUE(agent->isOnNavMesh()) << "frame " << frame;
  }
  EXPECT_LT(glm::distance(Flat(agent->transform()->position()), Vector3(10, 0, 0.5f)), 0.1f);
  EXPECT_GT(closest, 0.5f) << "kept clear of the block all the way";
  EXPECT_NEAR(glm::length(agent->desiredVelocity()), 0.0f, 1e-4f) << "arrived";
  const float heading = std::atan2(lastMove.x, lastMove.z) * Mathf::Rad2Deg;
  EXPECT_LT(std::abs(Mathf::DeltaAngle(agent->transform()->eulerAngles().y, heading)), 3.0f)
      << "faces the way it last moved";
}

// The agent steers for the first corner of its straightened path that lies
// more than 0.1 m away, as the whole path from where it stands shows, also
// when a corner right beside it has to be passed over, and at the end.
TEST_F(NavTest, SteeringTargetIsTheFirstCornerOfThePathFarEnoughAway) {
  Ref<NavMeshAgent> agent;
  Load([&](Scene& s) {
    AddSource(s, "floor", SquareFloor(30.0f));
    AddSource(s, "block", Box({-3, 0, -3}, {3, 2, 3}));
    AddSource(s, "second block", Box({6, 0, -12}, {9, 2, 2}));
    agent = AddAgent(s, {-10, 0, 0.5f});
    agent->updatePosition = false;
    agent->updateRotation = false;
  });
  NavMeshPath around;
  ASSERT_TRUE(nav().CalculatePath({-10, 0, 0.5f}, {12, 0, -10}, around));
  ASSERT_GE(around.corners.size(), 4u) << "round both blocks";
  const Vector3 first = around.corners[1];
  const Vector3 besideFirst = first + glm::normalize(around.corners[0] - first) * 0.05f;
  struct Case {
    const char* name;
    Vector3 from, to;
  };
  const Case cases[] = {
      {"round both blocks", {-10, 0, 0.5f}, {12, 0, -10}},
      {"a corner 5 cm ahead is passed over", besideFirst, {12, 0, -10}},
      {"straight to the end", {-10, 0, 10}, {10, 0, 10}},
      {"at the end", {-10, 0, 10}, {-10, 0, 10.05f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(agent->Warp(c.from));
    ASSERT_TRUE(agent->SetDestination(c.to));
    NavMeshPath path;
    ASSERT_TRUE(nav().CalculatePath(c.from, c.to, path));
    const Vector3 at = agent->nextPosition();
    const size_t expected = FirstCornerAwayFrom(path, at);
    EXPECT_LT(glm::distance(agent->steeringTarget(), path.corners[expected]), 1e-3f)
        << "corner " << expected;
    const bool last = expected + 1 == path.corners.size();
    const float speed = glm::length(agent->desiredVelocity());
    if (!last) {
      EXPECT_NEAR(speed, agent->speed, 1e-3f);
    }
    if (glm::distance(path.corners[expected], at) <= 0.1f) {
      EXPECT_EQ(speed, 0.0f) << "arrived";
    }
  }
}

// On a ring of track sections over several tiles, with a block on the road,
// the steering corner is exactly the first corner of the whole path more
// than 0.1 m away (the agent's own corner search against Detour's).
TEST_F(NavTest, SteeringCornerRoundTheRingIsThePathsCorner) {
  constexpr float kRadius = 60.0f;
  Ref<NavMeshAgent> agent;
  Load([&](Scene& s) {
    for (int k = 0; k < 4; ++k) {
      GameObject* section =
          AddSource(s, "section " + std::to_string(k), RingArc(kRadius, 12.0f, 0.0f, 90.0f, 24));
      section->transform()->SetRotation(Quat::Euler(0.0f, 90.0f * static_cast<float>(k), 0.0f));
    }
    AddSource(s, "block", Box({kRadius - 2.0f, 0, 10}, {kRadius + 1.0f, 2, 14}));
    agent = AddAgent(s, OnRing(kRadius, 0.0f));
    agent->updatePosition = false;
    agent->updateRotation = false;
  });
  ASSERT_GT(nav().lastBuild().tiles, 1);
  int turns = 0;
  for (float from = 0.0f; from < 360.0f; from += 17.0f)
    for (float side : {-3.5f, 0.0f, 2.5f})
      for (float ahead : {12.0f, 40.0f, 95.0f, 170.0f}) {
        const Vector3 start = OnRing(kRadius + side, from);
        const Vector3 end = OnRing(kRadius - side * 0.5f, from + ahead);
        SCOPED_TRACE(std::to_string(from) + " " + std::to_string(side) + " " +
                     std::to_string(ahead));
        ASSERT_TRUE(agent->Warp(start));
        ASSERT_TRUE(agent->SetDestination(end));
        NavMeshPath path;
        ASSERT_TRUE(nav().CalculatePath(start, end, path));
        const Vector3 at = agent->nextPosition();
        const size_t expected = FirstCornerAwayFrom(path, at);
        EXPECT_EQ(agent->steeringTarget(), path.corners[expected]);
        if (expected + 1 < path.corners.size()) ++turns;
      }
  // Most paths bend before their end.
  EXPECT_GT(turns, 100);
}

// Where a tile border runs past an obstacle, the steering corner is still
// exactly the first corner of Detour's path more than 0.1 m away. The floor
// has tile borders along x = 0 and z = 0; a block stands beside one of them
// with its face a few float steps below a voxel boundary 2-4 cells from the
// border. The two tiles (their voxel grids start at different places) put
// that face into neighbouring cells, so the block's grown outline reaches
// the border in one tile only: that tile has a wall and a vertex on the
// border, its neighbour one long edge there, linked to a share of it only.
// Paths past the block bend at the end of that share; taken whole, the long
// edge lets the path cut the corner.
TEST_F(NavTest, SteeringCornerPastBlocksAtTileBordersIsThePathsCorner) {
  // A float nudged `steps` representable values down.
  const auto below = [](float v, int steps) {
    for (int i = 0; i < steps; ++i) v = std::nextafter(v, -1e9f);
    return v;
  };
  for (const bool alongZ : {true, false})  // border x = 0 (running along z) or z = 0
    for (const bool low : {true, false})   // block on the low or the high side
      for (const float boundary : {0.8f, 1.2f, 1.6f}) {
        SCOPED_TRACE(std::string(alongZ ? "x" : "z") + " = 0, " + (low ? "low" : "high") +
                     " side, face near " + std::to_string(boundary));
        // Across the border: the block spans [lo, hi]; along it, 8..12.
        const float face = below(low ? -boundary : boundary, 4);
        const float lo = low ? face - 4.0f : face, hi = low ? face : face + 4.0f;
        const auto at = [&](float across, float along) {
          return alongZ ? Vector3(across, 0.0f, along) : Vector3(along, 0.0f, across);
        };
        Ref<NavMeshAgent> agent;
        Load([&](Scene& s) {
          // 3 x 3 tiles of 25.6 m from (-25.6, -25.6).
          AddSource(s, "floor", SquareFloor(60.0f), {4.4f, 0, 4.4f});
          const Vector3 a = at(lo, 8.0f), b = at(hi, 12.0f);
          AddSource(s, "block", Box({a.x, 0, a.z}, {b.x, 2, b.z}));
          agent = AddAgent(s, at(-10.0f, 0.0f));
          agent->updatePosition = false;
          agent->updateRotation = false;
        });
        ASSERT_EQ(nav().lastBuild().tiles, 9);
        // Ends on both sides of the border round the block, clear of it.
        std::vector<Vector3> ends;
        for (float across = -9.5f; across <= 10.0f; across += 2.3f)
          for (float along = 0.5f; along <= 20.0f; along += 1.9f) {
            const float outside = std::max({lo - across, across - hi, 0.0f});
            const float past = std::max({8.0f - along, along - 12.0f, 0.0f});
            if (outside * outside + past * past > 2.5f * 2.5f) ends.push_back(at(across, along));
          }
        const auto show = [](Vector3 v) {
          return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
        };
        int turns = 0, clipped = 0, wrong = 0;
        for (const Vector3& start : ends)
          for (const Vector3& end : ends) {
            if (start == end) continue;
            agent->ResetPath();  // a fresh path, not the last one's end slid along
            ASSERT_TRUE(agent->Warp(start));
            ASSERT_TRUE(agent->SetDestination(end));
            NavMeshPath path;
            ASSERT_TRUE(nav().CalculatePath(start, end, path));
            const Vector3 from = agent->nextPosition();
            const size_t expected = FirstCornerAwayFrom(path, from);
            const Vector3 corner = agent->steeringTarget();
            if (corner != path.corners[expected] && ++wrong <= 3)
              ADD_FAILURE() << "from " << show(start) << " to " << show(end) << ": steers at "
                            << show(corner) << ", the path's corner " << expected << " is "
                            << show(path.corners[expected]);
            if (expected + 1 < path.corners.size()) ++turns;
            if (CrossesPartLink(nav(), start, end)) ++clipped;
          }
        EXPECT_EQ(wrong, 0) << "paths whose steering corner differs";
        EXPECT_GT(turns, 1000) << "paths bend round the block";
        // The block does leave edges linked to a share only, on many paths.
        EXPECT_GT(clipped, 500);
      }
}

// The opponent driver's navigator: moved onto the car's front axle every
// frame by someone else. The agent re-finds its polygon from there, its
// desired velocity is worked out from the new place, and it never moves
// the transform itself.
TEST_F(NavTest, ExternallyPlacedAgentFollowsItsTransformWithoutFightingIt) {
  Ref<NavMeshAgent> agent;
  Ref<AxleDriver> car;
  Load([&](Scene& s) {
    SquareWithBlock(s);
    GameObject* body = s.CreateGameObject("car");
    body->transform()->SetPosition({-12, 0.5f, 6});
    body->transform()->SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));  // facing +x
    car = body->AddComponent<AxleDriver>();
    GameObject* navigator = s.CreateGameObject("Navigator", body->transform());
    NavMeshAgent* a = navigator->AddComponent<NavMeshAgent>();
    a->radius = 1.0f;
    a->speed = 1.0f;
    a->angularSpeed = 100000.0f;
    a->acceleration = 100000.0f;
    a->height = 1.0f;
    a->avoidancePriority = 99;
    agent = a;
    car->navigator = navigator->transform();
  });
  const Vector3 goal(12, 0, -6);
  for (int frame = 0; frame < 200; ++frame) {
    Frames(1);
    const Vector3 axle = car->placed.back();
    ASSERT_EQ(agent->transform()->position(), axle) << "frame " << frame << ": the agent moved it";
    if (!agent->isOnNavMesh()) continue;
    ASSERT_TRUE(agent->SetDestination(goal));
    const Vector3 desired = agent->desiredVelocity();
    if (glm::length(desired) == 0.0f) continue;
    EXPECT_NEAR(glm::length(desired), 1.0f, 1e-3f);
    // Points from the axle's place on the mesh to the steering corner.
    const Vector3 expected = glm::normalize(agent->steeringTarget() - agent->nextPosition());
    EXPECT_GT(glm::dot(glm::normalize(desired), expected), 0.999f) << "frame " << frame;
    EXPECT_LT(glm::distance(Flat(agent->nextPosition()), Flat(axle)), 2.01f);
  }
  // 200 frames at 5 m/s: the car drove 20 m along z = 6, past the block
  // (x from -12 to 8). The corner now is the destination or beyond the block.
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_GT(agent->steeringTarget().x, 3.0f);
}

// Driven off the mesh and back, or jumped far (a respawn), the agent finds
// its polygon again; off the mesh it has no desired velocity and refuses
// destinations.
TEST_F(NavTest, AgentLeavesAndRejoinsTheMesh) {
  Ref<NavMeshAgent> agent;
  Load([&](Scene& s) {
    SquareWithBlock(s);
    agent = AddAgent(s, {-10, 0, 8});
    agent->updatePosition = false;
    agent->updateRotation = false;
  });
  Transform* t = agent->transform();
  ASSERT_TRUE(agent->SetDestination({10, 0, 8}));

  t->SetPosition({-10, 0, 30});  // off the square
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(agent->desiredVelocity(), Vector3(0.0f));
  EXPECT_FALSE(agent->SetDestination({10, 0, 8}));
  EXPECT_TRUE(agent->hasPath()) << "the path is kept while off the mesh";

  t->SetPosition({-8, 0.3f, 8});  // back on
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_GT(agent->desiredVelocity().x, 0.9f * agent->speed);

  t->SetPosition({8, 0, -8});  // a jump across the square
  EXPECT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->hasPath());
  EXPECT_NEAR(agent->remainingDistance(), glm::distance(Vector3(8, 0, -8), Vector3(10, 0, 8)), 0.3f)
      << "replanned from the new place";

  EXPECT_FALSE(agent->Warp({0, 0, 40}));
  EXPECT_EQ(t->position(), Vector3(8, 0, -8)) << "a refused warp moves nothing";
  EXPECT_TRUE(agent->Warp({-10, 0, 8}));
  EXPECT_EQ(t->position(), Vector3(-10, 0, 8));
  EXPECT_NEAR(agent->remainingDistance(), 20.0f, 0.3f);

  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->desiredVelocity(), Vector3(0.0f));
}

// An agent in a scene without any drivable mesh: never on the mesh, never a
// path, no crash while frames run.
TEST_F(NavTest, AgentWithoutAnyMeshIsNotOnTheMesh) {
  LogCapture log;
  Ref<NavMeshAgent> agent;
  Load([&](Scene& s) { agent = AddAgent(s, {0, 0, 0}); });
  EXPECT_TRUE(log.Contains("NavMesh: no drivable mesh in scene 'NavTest'"));
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->desiredVelocity(), Vector3(0.0f));
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  EXPECT_FALSE(agent->Warp({1, 0, 1}));
  Frames(10);
  EXPECT_EQ(agent->transform()->position(), Vector3(0.0f));
}

// A navigator spawned after the scene started (an opponent added at run
// time) finds the mesh: the scene's mesh is built at the first use.
TEST_F(NavTest, AgentSpawnedLaterUsesTheSceneMesh) {
  Load([](Scene& s) { AddSource(s, "floor", SquareFloor(20.0f)); });
  EXPECT_EQ(scene().GetSystem<NavMesh>(), nullptr) << "nothing asked for a mesh yet";
  Frames(1);
  NavMeshAgent* agent = AddAgent(scene(), {0, 0.5f, 0});
  Frames(1);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({5, 0, 5}));
}

// Disabling the agent takes it off the mesh and drops its path; a clone
// copies the settings only.
TEST_F(NavTest, DisabledAgentAndClones) {
  Ref<NavMeshAgent> agent;
  Load([&](Scene& s) {
    SquareWithBlock(s);
    agent = AddAgent(s, {-10, 0, 8});
    agent->speed = 7.0f;
  });
  ASSERT_TRUE(agent->SetDestination({10, 0, 8}));
  GameObject* copy = Instantiate(agent->gameObject());
  auto* cloned = copy->GetComponent<NavMeshAgent>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->speed, 7.0f);
  EXPECT_FALSE(cloned->hasPath());
  EXPECT_TRUE(cloned->isOnNavMesh());

  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->SetDestination({10, 0, 8}));
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
}

// A lap of a closed circuit built from four sections: the agent drives
// itself from waypoint to waypoint (every 30°) all the way round, across
// every seam, and stays on the road.
TEST_F(NavTest, AgentDrivesALapOfTheRing) {
  constexpr float kRadius = 150.0f;
  Ref<NavMeshAgent> agent;
  Load([&](Scene& s) {
    for (int k = 0; k < 4; ++k) {
      GameObject* section =
          AddSource(s, "section " + std::to_string(k), RingArc(kRadius, 12.0f, 0.0f, 90.0f, 40));
      section->transform()->SetRotation(Quat::Euler(0.0f, 90.0f * static_cast<float>(k), 0.0f));
    }
    agent = AddAgent(s, OnRing(kRadius, 0.0f));
    agent->speed = 30.0f;
    agent->acceleration = 20.0f;
    agent->angularSpeed = 360.0f;
  });
  int waypoint = 1;
  int frames = 0;
  for (; frames < 3000 && waypoint <= 12; ++frames) {
    const Vector3 target = OnRing(kRadius, 30.0f * static_cast<float>(waypoint % 12));
    ASSERT_TRUE(agent->SetDestination(target)) << "waypoint " << waypoint;
    Frames(1);
    const Vector3 p = agent->transform()->position();
    const float r = std::sqrt(p.x * p.x + p.z * p.z);
    ASSERT_NEAR(r, kRadius, 6.0f) << "off the road at frame " << frames;
    if (glm::distance(Flat(p), Flat(target)) < 10.0f) ++waypoint;
  }
  // 942 m at up to 30 m/s takes some 1600 frames.
  EXPECT_GT(waypoint, 12) << "lap not finished in " << frames << " frames";
}

// An agent that keeps its corners for a stretch (cornerRefreshDistance)
// placed along a ring beside one that works them out at every move: each
// step it steers at a corner the fresh agent steered at no further back
// than that stretch, its desired velocity points there from where it is
// now, and a new destination is taken at once.
TEST_F(NavTest, KeptCornersAreRecentAndANewPathIsTakenAtOnce) {
  constexpr float kRadius = 60.0f;
  constexpr float kKeep = 2.0f;
  Ref<NavMeshAgent> keeping, fresh;
  Load([&](Scene& s) {
    for (int k = 0; k < 4; ++k) {
      GameObject* section =
          AddSource(s, "section " + std::to_string(k), RingArc(kRadius, 12.0f, 0.0f, 90.0f, 24));
      section->transform()->SetRotation(Quat::Euler(0.0f, 90.0f * static_cast<float>(k), 0.0f));
    }
    AddSource(s, "block", Box({kRadius - 2.0f, 0, 10}, {kRadius + 1.0f, 2, 14}));
    keeping = AddAgent(s, OnRing(kRadius, 0.0f), "keeping");
    fresh = AddAgent(s, OnRing(kRadius, 0.0f), "fresh");
    for (NavMeshAgent* a : {keeping.Get(), fresh.Get()}) {
      a->updatePosition = false;
      a->updateRotation = false;
    }
    keeping->cornerRefreshDistance = kKeep;
  });
  struct Seen {
    float along;  // m driven
    Vector3 corner;
  };
  std::vector<Seen> history;
  float along = 0.0f;
  int kept = 0;
  for (int step = 0; step < 1500; ++step) {
    const float degrees = static_cast<float>(step) * 0.25f;  // about 0.26 m a step
    const Vector3 at = OnRing(kRadius + 2.0f * std::sin(degrees * 0.05f), degrees);
    // A new destination now and then, the next one a quarter turn ahead.
    if (step % 300 == 0) {
      const Vector3 goal = OnRing(kRadius, degrees + 90.0f);
      keeping->transform()->SetPosition(at);
      fresh->transform()->SetPosition(at);
      ASSERT_TRUE(keeping->SetDestination(goal));
      ASSERT_TRUE(fresh->SetDestination(goal));
      EXPECT_EQ(keeping->steeringTarget(), fresh->steeringTarget()) << "new path, step " << step;
      history.clear();
    }
    keeping->transform()->SetPosition(at);
    fresh->transform()->SetPosition(at);
    if (step > 0) along += 2.0f * kRadius * Mathf::PI * 0.25f / 360.0f;
    history.push_back({along, fresh->steeringTarget()});
    const Vector3 corner = keeping->steeringTarget();
    const auto recent = std::find_if(history.begin(), history.end(), [&](const Seen& s) {
      return s.corner == corner && along - s.along <= kKeep + 0.3f;
    });
    ASSERT_NE(recent, history.end()) << "step " << step << ": a corner not steered at lately";
    if (corner != history.back().corner) ++kept;
    const Vector3 desired = keeping->desiredVelocity();
    if (glm::length(desired) > 0.0f) {
      EXPECT_GT(glm::dot(glm::normalize(desired), glm::normalize(corner - keeping->nextPosition())),
                0.9999f)
          << "step " << step;
    }
  }
  // The kept corners did stand in for fresh ones now and then (else the
  // test shows nothing).
  EXPECT_GT(kept, 0);
}
