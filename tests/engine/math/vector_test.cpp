/*
 * Checks the Vec3 helpers on small inputs that can be worked out by hand: angles, projections,
 * clamped steps and direction blending. Inputs with no direction, such as zero vectors, get a
 * defined result instead of a NaN. Results that must be returned exactly, such as a reached target
 * or a zero vector, are compared with EXPECT_EQ, while computed ones go through VecNear. The tests
 * are independent of each other.
 */
#include "engine/math/vector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math_test_util.h"

namespace engine {
namespace {

using engine::testing::VecNear;

TEST(Vec3Test, AngleIsUnsignedAndZeroForZeroVectors) {
  struct Case {
    Vector3 from, to;
    float expected;
  };
  const Case cases[] = {
      {Vec3::forward, Vec3::right, 90.0f},
      {Vec3::forward, Vec3::forward * 3.0f, 0.0f},
      {Vec3::forward, Vec3::back, 180.0f},
      {{1.0f, 1.0f, 0.0f}, Vec3::right, 45.0f},
      {Vec3::zero, Vec3::forward, 0.0f},
      {Vec3::forward, Vec3::zero, 0.0f},
      {Vec3::zero, Vec3::zero, 0.0f},
      // A tiny angle that acos of the dot product rounds to 0.
      {Vec3::right, {1.0f, 1e-4f, 0.0f}, 0.00572958f},
  };
  for (const Case& c : cases) {
    // The tolerance grows with the expected angle, to 0.018 at 180 degrees, but never drops below
    // 1e-4. That is still fine enough for the smallest case: 0 would miss 0.0057 and fail.
    EXPECT_NEAR(Vec3::Angle(c.from, c.to), c.expected, 1e-4f * std::fmax(1.0f, c.expected))
        << "expected " << c.expected;
  }
}

// The sign says whether cross(from, to) points along the axis or against it, so swapping the
// vectors or negating the axis flips it. At a half turn the cross product is zero and gives no
// sign; the result must then be +180.
TEST(Vec3Test, SignedAngleIsPositiveForARightTurnAboutUp) {
  struct Case {
    Vector3 from, to, axis;
    float expected;
  };
  const Case cases[] = {
      {Vec3::forward, Vec3::right, Vec3::up, 90.0f},
      {Vec3::forward, Vec3::left, Vec3::up, -90.0f},
      {Vec3::right, Vec3::forward, Vec3::up, -90.0f},
      {Vec3::forward, Vec3::right, Vec3::down, -90.0f},
      {Vec3::forward, {1.0f, 0.0f, 1.0f}, Vec3::up, 45.0f},
      // Pitch: forward towards down is positive about right.
      {Vec3::forward, Vec3::down, Vec3::right, 90.0f},
      {Vec3::forward, Vec3::back, Vec3::up, 180.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vec3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-4f)
        << "expected " << c.expected;
  }
}

TEST(Vec3Test, NormalizeAndProjectionsGuardZeroInputs) {
  EXPECT_TRUE(VecNear(Vec3::Normalized({3.0f, 4.0f, 0.0f}), {0.6f, 0.8f, 0.0f}));
  // Vectors this short count as zero, so the result is exactly zero and not a direction made of
  // rounding noise.
  EXPECT_EQ(Vec3::Normalized({1e-6f, 0.0f, 0.0f}), Vec3::zero);
  EXPECT_NEAR(Vec3::Magnitude({3.0f, 4.0f, 12.0f}), 13.0f, 1e-5f);
  EXPECT_TRUE(VecNear(Vec3::Cross(Vec3::up, Vec3::forward), Vec3::right));

  // The axis need not be of unit length: the dot product 15 over the squared length 25, times 5,
  // gives 3.
  EXPECT_TRUE(VecNear(Vec3::Project({2.0f, 3.0f, 4.0f}, {0.0f, 5.0f, 0.0f}), {0.0f, 3.0f, 0.0f}));
  EXPECT_EQ(Vec3::Project({2.0f, 3.0f, 4.0f}, Vec3::zero), Vec3::zero);
  EXPECT_TRUE(VecNear(Vec3::ProjectOnPlane({2.0f, 3.0f, 4.0f}, Vec3::up), {2.0f, 0.0f, 4.0f}));
  // A zero normal describes no plane, so nothing is removed from the vector.
  EXPECT_TRUE(VecNear(Vec3::ProjectOnPlane({2.0f, 3.0f, 4.0f}, Vec3::zero), {2.0f, 3.0f, 4.0f}));
  EXPECT_TRUE(VecNear(Vec3::Reflect({1.0f, -1.0f, 0.0f}, Vec3::up), {1.0f, 1.0f, 0.0f}));
}

TEST(Vec3Test, LerpMoveTowardsAndClampMagnitudeNeverOvershoot) {
  const Vector3 a{0.0f, 0.0f, 0.0f};
  const Vector3 b{0.0f, 0.0f, 10.0f};
  EXPECT_TRUE(VecNear(Vec3::Lerp(a, b, 0.3f), {0.0f, 0.0f, 3.0f}));
  EXPECT_TRUE(VecNear(Vec3::Lerp(a, b, 1.5f), b));
  EXPECT_TRUE(VecNear(Vec3::Lerp(a, b, -0.5f), a));
  EXPECT_TRUE(VecNear(Vec3::LerpUnclamped(a, b, 1.5f), {0.0f, 0.0f, 15.0f}));

  EXPECT_TRUE(VecNear(Vec3::MoveTowards(a, b, 4.0f), {0.0f, 0.0f, 4.0f}));
  // A step that just reaches the target, or goes past it, must return the target bit for bit, so
  // callers can compare for arrival. Already standing there must not divide by the zero distance.
  EXPECT_EQ(Vec3::MoveTowards(a, b, 10.0f), b);
  EXPECT_EQ(Vec3::MoveTowards(a, b, 25.0f), b);
  EXPECT_EQ(Vec3::MoveTowards(b, b, 1.0f), b);

  // Length 5 limited to 2.5 halves each component; a shorter vector is left alone.
  EXPECT_TRUE(VecNear(Vec3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 2.5f), {1.5f, 2.0f, 0.0f}));
  EXPECT_TRUE(VecNear(Vec3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 10.0f), {3.0f, 4.0f, 0.0f}));
  EXPECT_EQ(Vec3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 0.0f), Vec3::zero);
}

TEST(Vec3Test, SlerpTurnsDirectionAndBlendsLength) {
  const float h = std::sqrt(0.5f);
  // A plain lerp would cut the corner at (0.5, 0, 0.5), with length 0.71; slerp keeps the length
  // at 1.
  EXPECT_TRUE(VecNear(Vec3::Slerp(Vec3::forward, Vec3::right, 0.5f), {h, 0.0f, h}));
  // Lengths 2 and 4 blend to 3 on the way round.
  EXPECT_TRUE(VecNear(Vec3::Slerp(Vec3::forward * 2.0f, Vec3::right * 4.0f, 0.5f),
                      Vector3{h, 0.0f, h} * 3.0f));
  EXPECT_TRUE(VecNear(Vec3::Slerp(Vec3::forward, Vec3::right, 3.0f), Vec3::right));
  // Opposite directions: some perpendicular half-way direction, of unit length.
  const Vector3 half = Vec3::Slerp(Vec3::forward, Vec3::back, 0.5f);
  // Any perpendicular will do, so the test checks length and right angle and leaves the choice of
  // side open.
  ASSERT_TRUE(Vec3::IsFinite(half));
  EXPECT_NEAR(Vec3::Magnitude(half), 1.0f, 1e-5f);
  EXPECT_NEAR(Vec3::Dot(half, Vec3::forward), 0.0f, 1e-5f);
  // From zero it is a plain lerp.
  EXPECT_TRUE(VecNear(Vec3::Slerp(Vec3::zero, Vec3::right * 2.0f, 0.5f), Vec3::right));
}

}  // namespace
}  // namespace engine
