// The time text, the route curve and the completion rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "race/core/format_time.h"
#include "race/core/progress_tracker.h"
#include "race/core/race_manager.h"
#include "race/core/waypoint_circuit.h"
#include "tests/support/engine_test.h"

namespace {

TEST(RaceClockText, EveryTextIsTheFullFormatOfItsTime) {
  // Clocks counting up and down by frames (through zero, minute and hour
  // marks and the three-digit minutes), jumps both ways, and the odd values.
  struct Run {
    float from, step;
    int frames;
  };
  const Run runs[] = {{-0.5f, 0.02f, 400},    {55.0f, 0.02f, 600},   {5990.0f, 0.02f, 1000},
                      {3599.5f, 0.0167f, 90}, {90.0f, -0.02f, 4600}, {12.34f, 7.77f, 900},
                      {1e6f, -123.4f, 50},    {1.0e12f, 1.0e10f, 5}};
  RaceClockText clock;
  std::string text;
  auto check = [&](float t) {
    clock.Show(t, text);
    ASSERT_EQ(text, FormatRaceTime(t)) << "at " << t;
  };
  for (const Run& r : runs) {
    float t = r.from;
    for (int i = 0; i < r.frames; ++i, t += r.step) check(t);
  }
  for (float t : {0.0f, -0.0f, NAN, INFINITY, -INFINITY, 1e13f, 61.0f, 0.01f, 61.0f}) check(t);
}

struct TimeCase {
  float seconds;
  const char* text;
};

TEST(FormatTime, MinutesByFloorSecondsAndHundredthsTruncated) {
  const TimeCase cases[] = {
      {83.456f, "01:23:45"},                          // float: 8345.6 hundredths, truncated
      {3600.0f, "60:00:00"},                          // minutes are not capped
      {0.0f, "00:00:00"},     {59.999f, "00:59:99"},  // never rounds up into the next second
      {60.0f, "01:00:00"},    {0.05f, "00:00:05"},
      {6000.0f, "100:00:00"},  // more than two digits of minutes
      {-0.01f, "00:00:00"},    // a count-down clock a frame below zero
      {-75.5f, "00:00:00"},
  };
  // The in-place form writes the same text over whatever the string held.
  std::string reused = "a longer text than any time";
  for (const TimeCase& c : cases) {
    EXPECT_EQ(RaceManager::FormatTime(c.seconds), c.text) << c.seconds;
    FormatRaceTime(c.seconds, reused);
    EXPECT_EQ(reused, c.text) << c.seconds;
  }
}

class RouteTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Route", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Route");
  }

  // A path container with nodes at these horizontal (x, z) positions, made in
  // the running scene; the route is cached from them.
  WaypointCircuit* MakeRoute(std::initializer_list<engine::Vector2> nodes) {
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    engine::GameObject* path = scene.CreateGameObject("Path");
    int k = 0;
    for (const engine::Vector2& xz : nodes)
      scene.CreateGameObject("00" + std::to_string(k++), path->transform())
          ->transform()
          ->SetPosition({xz.x, 0.0f, xz.y});
    auto* circuit = path->AddComponent<WaypointCircuit>();
    circuit->CachePositionsAndDistances();
    return circuit;
  }
};

TEST_F(RouteTest, SquareOfFourNodes) {
  WaypointCircuit* route = MakeRoute({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  ASSERT_TRUE(route->cached());
  EXPECT_FLOAT_EQ(route->Length, 400.0f);
  EXPECT_EQ(route->distances.size(), 5u);
  EXPECT_EQ(route->numPoints, 4);

  auto near = [](engine::Vector3 a, engine::Vector3 b) {
    return engine::Vec3::Distance(a, b) < 1e-3f;
  };
  EXPECT_TRUE(near(route->GetRoutePosition(0.0f), {0, 0, 0}));
  EXPECT_TRUE(near(route->GetRoutePosition(400.0f), {0, 0, 0}));
  // Between the first two nodes the curve swings outside the straight edge.
  const engine::Vector3 mid = route->GetRoutePosition(50.0f);
  EXPECT_NEAR(mid.x, 50.0f, 1e-3f);
  EXPECT_NEAR(mid.z, -12.5f, 1e-3f);
  EXPECT_TRUE(near(route->GetRoutePosition(-50.0f), route->GetRoutePosition(350.0f)));
  EXPECT_TRUE(near(route->GetRoutePosition(100.0f), {100, 0, 0}));
  EXPECT_TRUE(near(route->GetRoutePosition(1250.0f), route->GetRoutePosition(50.0f)));

  const RoutePoint start = route->GetRoutePoint(0.0f);
  EXPECT_NEAR(engine::Vec3::Magnitude(start.direction), 1.0f, 1e-4f);
  EXPECT_GT(start.direction.x, 0.0f);  // towards the second node
}

TEST_F(RouteTest, QueriesGiveTheCurveThroughTheNodesBitForBit) {
  // Uneven spacing, a tight corner and nodes off the ground; the curve of
  // every segment must equal CatmullRom of its four nodes exactly, and the
  // position-only and direction-only queries must equal GetRoutePoint.
  const engine::Vector3 nodes[] = {{0.0f, 0.0f, 0.0f},
                                   {37.5f, 1.25f, 3.0f},
                                   {41.0f, 2.0f, 60.0f},
                                   {-12.0f, 0.5f, 71.3f},
                                   {-30.0f, 0.0f, 20.0f}};
  constexpr int n = 5;
  engine::Scene& scene = *engine::SceneManager::GetActiveScene();
  engine::GameObject* path = scene.CreateGameObject("Path");
  for (int k = 0; k < n; ++k)
    scene.CreateGameObject("00" + std::to_string(k), path->transform())
        ->transform()
        ->SetPosition(nodes[k]);
  auto* route = path->AddComponent<WaypointCircuit>();
  route->CachePositionsAndDistances();
  ASSERT_TRUE(route->Ready());

  auto same = [](engine::Vector3 a, engine::Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  };
  std::vector<float> dists = {0.0f,   0.05f, -0.05f, route->Length, 3.0f * route->Length + 7.25f,
                              -123.4f};
  for (int k = 0; k <= n; ++k) dists.push_back(route->distances[k]);  // exactly at the nodes
  for (float d = 0.0f; d < route->Length; d += route->Length / 97.0f) dists.push_back(d);
  for (float d : dists) {
    const engine::Vector3 p = route->GetRoutePosition(d);
    const engine::Vector3 expected = CatmullRom(nodes[route->p0n], nodes[route->p1n],
                                                nodes[route->p2n], nodes[route->p3n], route->i);
    ASSERT_TRUE(same(p, expected)) << "at " << d;
    const RoutePoint rp = route->GetRoutePoint(d);
    ASSERT_TRUE(same(rp.position, p)) << "at " << d;
    ASSERT_TRUE(same(route->GetRouteDirection(d), rp.direction)) << "at " << d;
    ASSERT_NEAR(engine::Vec3::Magnitude(rp.direction), 1.0f, 1e-4f) << "at " << d;
  }
}

TEST_F(RouteTest, EachDistanceFindsTheSegmentItLiesOn) {
  // Nodes bunched in a hairpin and spread on a straight: whichever node a
  // distance lies after (searched from the route's spans), it is the one a
  // search of all the node distances gives, at and a hair either side of
  // every node and span start.
  WaypointCircuit* route = MakeRoute({{0, 0},
                                      {200, 0},
                                      {203, 1},
                                      {205, 3},
                                      {206, 6},
                                      {205, 9},
                                      {203, 11},
                                      {200, 12},
                                      {120, 12},
                                      {0, 40}});
  ASSERT_TRUE(route->Ready());
  const int n = route->numPoints;
  std::vector<float> dists;
  for (int k = 0; k <= n; ++k) {
    for (int b = 0; b < n; ++b) dists.push_back(route->Length * static_cast<float>(b) / n);
    const float d = route->distances[static_cast<size_t>(k)];
    dists.insert(dists.end(), {d, std::nextafter(d, -1e9f), std::nextafter(d, 1e9f)});
  }
  for (float d = -7.0f; d < 2.0f * route->Length; d += 0.37f) dists.push_back(d);
  for (float d : dists) {
    route->GetRoutePosition(d);
    float wrapped = d - route->Length * std::floor(d / route->Length);
    if (!(wrapped >= 0.0f && wrapped < route->Length)) wrapped = 0.0f;
    const int point = static_cast<int>(
        std::lower_bound(route->distances.begin(), route->distances.begin() + n, wrapped) -
        route->distances.begin());
    ASSERT_EQ(route->p2n, point == n ? 0 : point) << "at " << d;
    ASSERT_EQ(route->p1n, point == 0 ? n - 1 : point - 1) << "at " << d;
  }
}

TEST_F(RouteTest, PointAndDirectionAreTwoPositionLookUps) {
  // The direction is toward the position 0.1 on, looked up on its own: the
  // same bits and the same working values as that look-up left, a hair
  // before every node (the point ahead lies past it), on short hairpin
  // edges and across the end of the loop.
  WaypointCircuit* route =
      MakeRoute({{0, 0}, {200, 0}, {200.05f, 0.05f}, {200.1f, 0.1f}, {203, 3}, {0, 40}});
  ASSERT_TRUE(route->Ready());
  std::vector<float> dists = {0.0f, -0.05f, route->Length - 0.05f, route->Length, -0.1f};
  for (float node : route->distances)
    for (float back : {0.0f, 0.02f, 0.05f, 0.0999f, 0.1f, 0.15f}) {
      dists.push_back(node - back);
      dists.push_back(std::nextafter(node - back, -1e9f));
    }
  for (float d = -3.0f; d < route->Length + 3.0f; d += 0.93f) dists.push_back(d);
  auto same = [](engine::Vector3 a, engine::Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  };
  for (float d : dists) {
    const engine::Vector3 here = route->GetRoutePosition(d);
    const engine::Vector3 ahead = route->GetRoutePosition(d + 0.1f);
    const int p0 = route->p0n, p1 = route->p1n, p2 = route->p2n, p3 = route->p3n;
    const float t = route->i;
    const engine::Vector3 toward = engine::Vec3::Normalized(ahead - here);
    route->GetRoutePosition(d + 7.0f);  // other working values in between
    const RoutePoint rp = route->GetRoutePoint(d);
    ASSERT_TRUE(same(rp.position, here)) << "at " << d;
    ASSERT_TRUE(same(rp.direction, toward)) << "at " << d;
    EXPECT_EQ(route->p0n, p0) << "at " << d;
    EXPECT_EQ(route->p1n, p1) << "at " << d;
    EXPECT_EQ(route->p2n, p2) << "at " << d;
    EXPECT_EQ(route->p3n, p3) << "at " << d;
    EXPECT_EQ(route->i, t) << "at " << d;
  }
}

TEST_F(RouteTest, TooFewNodesIsNotCachedAndSaysSoOnce) {
  engine::LogCapture log;
  WaypointCircuit* single = MakeRoute({{5, 7}});
  EXPECT_FALSE(single->cached());
  EXPECT_FLOAT_EQ(single->Length, 0.0f);
  for (int i = 0; i < 3; ++i) {
    const engine::Vector3 p = single->GetRoutePosition(10.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(p.x, 5.0f);  // the lone node, never NaN
    EXPECT_FLOAT_EQ(p.z, 7.0f);
  }
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);

  EXPECT_FALSE(single->Ready());
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);

  WaypointCircuit* empty = MakeRoute({});
  const engine::Vector3 p = empty->GetRoutePoint(3.0f).position;
  EXPECT_TRUE(engine::Vec3::IsFinite(p));
}

TEST(RaceCompletion, RoundsToTheEvenHundredthInFloat) {
  EXPECT_FLOAT_EQ(ProgressTracker::RoundCompletion(0.125f), 0.12f);
  // 0.135f lies slightly above 0.135, so it rounds up.
  EXPECT_FLOAT_EQ(ProgressTracker::RoundCompletion(0.135f), 0.14f);
  EXPECT_FLOAT_EQ(ProgressTracker::RoundCompletion(0.375f), 0.38f);
  EXPECT_FLOAT_EQ(ProgressTracker::RoundCompletion(12.344f), 12.34f);
  EXPECT_FLOAT_EQ(ProgressTracker::RoundCompletion(-0.125f), -0.12f);
}

}  // namespace
