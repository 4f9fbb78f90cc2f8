// The cameras' arithmetic: the view cycle, the chase field of view, the
// collision shake threshold, the top view's glide and the replay zoom.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicles/cameras/camera_follow_math.h"
#include "vehicles/cameras/camera_mode.h"

using engine::Vector3;

TEST(CameraCycle, StepsThroughOfferedViewsInOrderAndWrapsToChase) {
  struct Case {
    const char* what;
    CameraModeOffers offers;
    std::vector<CameraMode> expected;  // modes after successive presses from TPS
  };
  // The flags stand in the order of the cycle: the first offers FPS, the second WHEEL, the fifth
  // TOP. TPS has no flag, because it is the view the cycle falls back to when nothing else is
  // offered.
  const CameraModeOffers all{true, true, true, true, true};
  const Case cases[] = {
      {"hood only: TPS, FPS, TPS",
       {true, false, false, false, false},
       {CameraMode::FPS, CameraMode::TPS, CameraMode::FPS}},
      {"nothing offered stays on chase", {}, {CameraMode::TPS, CameraMode::TPS}},
      {"all views in order",
       all,
       {CameraMode::FPS, CameraMode::WHEEL, CameraMode::FIXED, CameraMode::CINEMATIC,
        CameraMode::TOP, CameraMode::TPS, CameraMode::FPS}},
      {"gaps are skipped",
       {false, true, false, false, true},
       {CameraMode::WHEEL, CameraMode::TOP, CameraMode::TPS, CameraMode::WHEEL}},
  };
  for (const Case& c : cases) {
    int count = 0;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const CameraCycleStep step = NextCameraMode(count, c.offers);
      EXPECT_EQ(step.mode, c.expected[i]) << c.what << ", press " << i + 1;
      // The returned count is the only memory of the cycle, so it must be passed into the next
      // press. Starting again from 0 would give the first offered view each time.
      count = step.switchCount;
    }
  }
}

TEST(CameraCycle, TopViewCountPastTheLastWrapsToChase) {
  // Even with every view offered, nothing follows a count of 5, so both the mode and the count go
  // back to the start.
  const CameraCycleStep step = NextCameraMode(5, CameraModeOffers{true, true, true, true, true});
  EXPECT_EQ(step.mode, CameraMode::TPS);
  EXPECT_EQ(step.switchCount, 0);
}

TEST(ChaseCamera, FieldOfViewFollowsSpeedPlusTheShakeWave) {
  struct Case {
    float speed, phase, expected;
  };
  // The expected values fit 50 + 20 * min(|speed|, 150) / 150 + 5 * cos(phase). At 75 km/h and
  // phase 0 that is 50 + 10 + 5 = 65. The wave therefore adds 5 even when nothing shakes, and
  // takes 5 away at phase pi.
  const Case cases[] = {
      {0.0f, 0.0f, 55.0f},         // at rest, no shake: minimum + 5
      {75.0f, 0.0f, 65.0f},        // half way
      {150.0f, 0.0f, 75.0f},       // maximum + 5
      {300.0f, 0.0f, 75.0f},       // clamped above 150 km/h
      {-150.0f, 0.0f, 75.0f},      // reversing counts by magnitude
      {0.0f, 3.14159265f, 45.0f},  // shake phase pi: minimum - 5
  };
  for (const Case& c : cases)
    EXPECT_NEAR(camera_math::ChaseFieldOfView(50.0f, 70.0f, c.speed, c.phase), c.expected, 1e-3f)
        << "speed " << c.speed << " phase " << c.phase;
}

TEST(ChaseCamera, ClosesInToThreeQuartersAtSpeedAndTiltsAgainstSideways) {
  // The values fit a straight fall that reaches 0.75 at speed 100 and stays there: at 50 it is 1 -
  // 0.125 = 0.875, and 250 gives no further drop.
  EXPECT_FLOAT_EQ(camera_math::ChaseDistanceFactor(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(camera_math::ChaseDistanceFactor(50.0f), 0.875f);
  EXPECT_FLOAT_EQ(camera_math::ChaseDistanceFactor(250.0f), 0.75f);
  // Sliding right (x > 0) rolls the camera the other way; strength grows
  // with |x| up to 50 m/s.
  EXPECT_FLOAT_EQ(camera_math::ChaseTiltAngle(0.0f, 15.0f, 2.0f), 0.0f);
  // 25 is half of the 50 m/s range, so the angle is 0.5 * 15 * 2 = 15 with the sign turned. In the
  // next check -100 is held at full strength, which gives 15 * 2 = 30.
  EXPECT_NEAR(camera_math::ChaseTiltAngle(25.0f, 15.0f, 2.0f), -15.0f, 1e-4f);
  EXPECT_NEAR(camera_math::ChaseTiltAngle(-100.0f, 15.0f, 2.0f), 30.0f, 1e-4f);
}

TEST(CollisionShake, OnlyFiveMetresPerSecondAlongTheNormalShake) {
  struct Case {
    const char* what;
    Vector3 relative, normal;
    bool shakes;
  };
  const Vector3 up{0.0f, 1.0f, 0.0f};
  // The speed compared with 5 is the part along the normal. The scrape's 30 m/s has a dot product
  // of 0 with its normal, while the glancing hit keeps 5.2. The landing has 20 m/s along its
  // normal, but that normal points up, which rules it out.
  const Case cases[] = {
      {"head-on 4.9 m/s into a wall", {0.0f, 0.0f, -4.9f}, {0.0f, 0.0f, 1.0f}, false},
      {"head-on 5 m/s into a wall", {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, true},
      {"fast scrape along the wall", {0.0f, 0.0f, -30.0f}, {1.0f, 0.0f, 0.0f}, false},
      {"glancing: 5.2 m/s of 10 along the normal", {8.66f, 0.0f, -5.2f}, {0.0f, 0.0f, 1.0f}, true},
      {"landing on the ground does not count", {0.0f, -20.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(camera_math::ComputeCollisionShake(c.relative, c.normal, up).has_value(), c.shakes)
        << c.what;

  // 40 m/s is hard enough to bring both outputs to their upper limits. The assert comes first
  // because the result is an optional and is empty for hits that do not shake.
  const auto hard =
      camera_math::ComputeCollisionShake({0.0f, 0.0f, -40.0f}, {0.0f, 0.0f, 1.0f}, up);
  ASSERT_TRUE(hard);
  EXPECT_FLOAT_EQ(hard->shakePhase, 10.0f);  // clamped
  EXPECT_FLOAT_EQ(hard->fovDrop, 15.0f);     // clamped
}

TEST(TopCameraGlide, KeepsTheRigWhereItIsOnDegenerateInput) {
  // In call order these are the rig's position, the target's last position and its present one.
  // None is the zero vector, so each failing call below breaks exactly one condition, and the last
  // call shows that the same values pass when none is broken.
  const Vector3 p{1.0f, 50.0f, 1.0f}, q{2.0f, 0.0f, 2.0f}, t{3.0f, 0.0f, 3.0f};
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(camera_math::SmoothApproach(p, q, t, 1.0f, 0.02f, false)) << "game time stopped";
  EXPECT_FALSE(camera_math::SmoothApproach(p, q, t, 0.0f, 0.02f, true)) << "zero rate";
  EXPECT_FALSE(camera_math::SmoothApproach(p, q, t, inf, 0.02f, true)) << "infinite rate";
  EXPECT_FALSE(camera_math::SmoothApproach(Vector3(0.0f), q, t, 1.0f, 0.02f, true))
      << "zero past position";
  EXPECT_FALSE(camera_math::SmoothApproach(p, q, Vector3(0.0f), 1.0f, 0.02f, true))
      << "zero target";
  EXPECT_TRUE(camera_math::SmoothApproach(p, q, t, 1.0f, 0.02f, true));
}

TEST(TopCameraGlide, SettlesOnAStillTarget) {
  Vector3 rig{10.0f, 0.0f, 0.0f};
  const Vector3 target{1.0f, 0.0f, 1.0f};
  // Starting with the last position equal to the present one means that the target has no motion
  // of its own, so only the rig's approach is tested.
  Vector3 lastTarget = target;
  // 400 steps of 0.02 s are 8 s, in which a gap of about 9 m has to shrink to less than 1 mm.
  for (int i = 0; i < 400; ++i) {
    const auto next = camera_math::SmoothApproach(rig, lastTarget, target, 5.0f, 0.02f, true);
    ASSERT_TRUE(next);
    rig = *next;
    lastTarget = target;
  }
  EXPECT_NEAR(engine::Vec3::Distance(rig, target), 0.0f, 1e-3f);
}

TEST(ReplayCamera, ZoomsInWithDistanceAndAtZeroDistance) {
  struct Case {
    float distance, expected;
  };
  // The values fit 60 - 900 / distance, held at 30 or more: 60 m gives 60 - 15 = 45 and 120 m
  // gives 60 - 7.5 = 52.5. Distance 0 has a row of its own because that form divides by it.
  const Case cases[] = {
      {0.0f, 30.0f}, {10.0f, 30.0f}, {30.0f, 30.0f}, {60.0f, 45.0f}, {120.0f, 52.5f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(camera_math::ReplayFieldOfView(c.distance), c.expected)
        << "distance " << c.distance;
}

// Whole turns come off before the limits apply: 370 becomes 10 and -380 becomes -20. Clamping
// first would give 60 and -60 instead. 100 is less than a turn, so it is only clamped.
TEST(KitCamera, OrbitAnglesComeBackIntoRangeBeforeTheClamp) {
  EXPECT_FLOAT_EQ(camera_math::ClampOrbitAngle(370.0f, -60.0f, 60.0f), 10.0f);
  EXPECT_FLOAT_EQ(camera_math::ClampOrbitAngle(-380.0f, -60.0f, 60.0f), -20.0f);
  EXPECT_FLOAT_EQ(camera_math::ClampOrbitAngle(100.0f, -60.0f, 60.0f), 60.0f);
}
