#include "vehicles/ai/obstacle_rays.h"

#include <gtest/gtest.h>

namespace {

constexpr int kRight25 = 0, kLeft25 = 1, kRight7 = 2, kLeft7 = 3, kRight90 = 4, kLeft90 = 5;

struct RayCase {
  const char* name;
  ObstacleRayHits hits;
  float rayInput;
  bool ignoreWaypointNow;
};

class ObstacleRayCombination : public ::testing::TestWithParam<RayCase> {};

TEST_P(ObstacleRayCombination, SumsContributionsAndOverridesTheRouteAboveHalf) {
  const RayCase& c = GetParam();
  const ObstacleRayResult r = CombineObstacleRays(c.hits, ObstacleRayLengths{20, 20, 3});
  EXPECT_TRUE(r.raycasting);
  EXPECT_NEAR(r.rayInput, c.rayInput, 1e-5f);
  EXPECT_EQ(r.ignoreWaypointNow, c.ignoreWaypointNow);
}

ObstacleRayHits Hit(std::initializer_list<std::pair<int, float>> hits) {
  ObstacleRayHits out{};
  for (auto [ray, d] : hits) out[ray] = d;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    ObstacleRays, ObstacleRayCombination,
    ::testing::Values(
        // A wide ray alone never exceeds 0.5: the route still steers.
        RayCase{"WideRightAtContact", Hit({{kRight25, 0.0f}}), -0.5f, false},
        RayCase{"WideLeftHalfway", Hit({{kLeft25, 10.0f}}), 0.25f, false},
        // Tight rays push up to 1 and take over close in.
        RayCase{"TightRightClose", Hit({{kRight7, 4.0f}}), -0.8f, true},
        RayCase{"TightLeftFar", Hit({{kLeft7, 15.0f}}), 0.25f, false},
        RayCase{"TightExactlyHalfKeepsRoute", Hit({{kLeft7, 10.0f}}), 0.5f, false},
        // Side rays use the short length.
        RayCase{"SideRightAtOneMetre", Hit({{kRight90, 1.0f}}), -2.0f / 3.0f, true},
        RayCase{"SideLeftAtEnd", Hit({{kLeft90, 3.0f}}), 0.0f, false},
        // A hit beyond the length (float slack) contributes nothing more.
        RayCase{"BeyondLengthClamped", Hit({{kLeft90, 3.5f}}), 0.0f, false},
        // A wall on both sides cancels out; the sum is what counts.
        RayCase{"BothSidesCancel", Hit({{kRight25, 5.0f}, {kLeft25, 5.0f}}), 0.0f, false},
        RayCase{"TwoRightRaysAddUp", Hit({{kRight25, 8.0f}, {kRight90, 2.0f}}), -0.3f - 1.0f / 3.0f,
                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObstacleRays, NoHitClearsEverything) {
  const ObstacleRayResult r = CombineObstacleRays(ObstacleRayHits{}, ObstacleRayLengths{});
  EXPECT_FALSE(r.raycasting);
  EXPECT_EQ(r.rayInput, 0.0f);
  EXPECT_FALSE(r.ignoreWaypointNow);
}

TEST(ObstacleRays, HitOnAZeroLengthRayAddsNothing) {
  ObstacleRayHits hits{};
  hits[kRight90] = 0.0f;
  const ObstacleRayResult r = CombineObstacleRays(hits, ObstacleRayLengths{20, 20, 0});
  EXPECT_TRUE(r.raycasting);
  EXPECT_EQ(r.rayInput, 0.0f);
}

}  // namespace
