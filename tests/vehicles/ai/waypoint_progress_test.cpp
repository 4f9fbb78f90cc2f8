/*
 * Checks route counting on plain numbers, without a scene or a car. Update takes a distance and
 * moves the index, the pass total and the lap together, and its last argument decides whether the
 * route wraps or ends. WaypointAhead is tested apart from that state: it picks a starting index
 * from a position alone.
 */
#include "vehicles/ai/waypoint_progress.h"

#include <gtest/gtest.h>

namespace {

struct PassCase {
  float distance;
  float radius;
  bool passes;
};

class WaypointPassRadius : public ::testing::TestWithParam<PassCase> {};

TEST_P(WaypointPassRadius, PassesOnlyInsideTheRadius) {
  const PassCase c = GetParam();
  WaypointProgress p;
  // False as the last argument means wrapping, but with five nodes a single pass never gets that
  // far.
  EXPECT_EQ(p.Update(c.distance, c.radius, 5, false), c.passes);
  EXPECT_EQ(p.currentWaypoint, c.passes ? 1 : 0);
  EXPECT_EQ(p.totalWaypointPassed, c.passes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    WaypointProgress, WaypointPassRadius,
    ::testing::Values(PassCase{39.9f, 40.0f, true},   // default radius: far off still counts
                      PassCase{40.0f, 40.0f, false},  // strictly inside
                      PassCase{25.0f, 10.0f, false},  // the finished player's radius
                      PassCase{9.9f, 10.0f, true}, PassCase{0.0f, 0.0f, false}));

TEST(WaypointProgress, OpponentWrapsToTheFirstWaypointWithALap) {
  WaypointProgress p;
  // Distance 0 passes a node per call: 0 to 1, 1 to 2, then 2 back to 0 with a lap.
  for (int i = 0; i < 3; ++i) p.Update(0.0f, 40.0f, 3, false);
  EXPECT_EQ(p.currentWaypoint, 0);
  EXPECT_EQ(p.lap, 1);
  EXPECT_EQ(p.totalWaypointPassed, 3);
  EXPECT_FALSE(p.PastEnd(3));
}

TEST(WaypointProgress, PlayersVehicleStopsPastTheEndForGood) {
  WaypointProgress p;
  for (int i = 0; i < 3; ++i) p.Update(0.0f, 10.0f, 3, true);
  EXPECT_EQ(p.currentWaypoint, 3);
  EXPECT_EQ(p.lap, 0);
  EXPECT_TRUE(p.PastEnd(3));
  // Even at distance 0 nothing more is passed once the index equals the count.
  EXPECT_FALSE(p.Update(0.0f, 10.0f, 3, true));
  EXPECT_EQ(p.currentWaypoint, 3);
  EXPECT_EQ(p.totalWaypointPassed, 3);
}

}  // namespace

// A square route of four waypoints, driven anticlockwise seen from above:
// (0,0) -> (100,0) -> (100,100) -> (0,100).
struct AheadCase {
  const char* name;
  engine::Vector3 position;
  int expected;
};

class WaypointAheadOfACar : public ::testing::TestWithParam<AheadCase> {};

TEST_P(WaypointAheadOfACar, IsTheNearestOneNotYetPassed) {
  // Sides of 100 m make the nearest corner unambiguous.
  const std::vector<engine::Vector3> route{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
  EXPECT_EQ(WaypointAhead(route, GetParam().position), GetParam().expected);
}

// At (90, 0, 0) corner 1 is still 10 m ahead; at (100, 0, 10) it lies behind, so corner 2 is next.
INSTANTIATE_TEST_SUITE_P(
    WaypointProgress, WaypointAheadOfACar,
    ::testing::Values(AheadCase{"ShortOfTheNearest", {90, 0, 0}, 1},
                      AheadCase{"JustPastTheNearest", {100, 0, 10}, 2},
                      // Past the last waypoint the route goes on at the first.
                      AheadCase{"PastTheLastWraps", {0, 0, 90}, 0},
                      // Height does not count: a car on a bridge over the route.
                      AheadCase{"HighAboveStillGround", {101, 40, 95}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// With no second node there is no direction to judge by, so the index stays 0.
TEST(WaypointProgress, AnEmptyOrSingleRouteGivesTheFirstWaypoint) {
  EXPECT_EQ(WaypointAhead({}, {5, 0, 5}), 0);
  EXPECT_EQ(WaypointAhead({{10, 0, 0}}, {50, 0, 0}), 0);
}
