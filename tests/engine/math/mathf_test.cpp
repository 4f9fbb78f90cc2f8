/*
 * Pins the scalar helpers of Mathf at their edges: reversed, equal and crossed bounds, t outside 0
 * to 1, negative angles, signed zero, NaN and values too large for int. Many tests walk a table
 * and put the inputs or a label into the failure text, because the whole table shares one reported
 * line. The tests share no state, so they can run in any order. Only the SmoothDamp test simulates
 * over time, feeding each value and velocity into the next step.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// The call under test is already evaluated when the table is built, so a case holds its result and
// not its inputs; `what` is the only clue to which call failed.
struct ScalarCase {
  const char* what;
  float actual;
  float expected;
};

// EXPECT_NEAR records a failure and carries on, so one bad entry does not hide the rest. The
// tolerance is absolute: near 350 neighbouring floats lie about 3e-5 apart, so with the default
// 1e-5 such results have to match exactly.
void ExpectCases(std::initializer_list<ScalarCase> cases, float tolerance = 1e-5f) {
  for (const ScalarCase& c : cases) {
    EXPECT_NEAR(c.actual, c.expected, tolerance) << c.what;
  }
}

// Reversed bounds keep their direction: InverseLerp(10, 0, 2.5) is (2.5 - 10) / (0 - 10) = 0.75.
// Equal bounds would divide by zero and must give 0. SmoothStep follows t * t * (3 - 2t), so a
// quarter gives 0.0625 * 2.5 = 0.15625 of the range, or 1.5625.
TEST(MathfTest, LerpFamilyClampsTAndHandlesEqualBounds) {
  using namespace Mathf;
  ExpectCases({
      {"Lerp middle", Lerp(0.0f, 10.0f, 0.5f), 5.0f},
      {"Lerp reversed", Lerp(10.0f, 0.0f, 0.25f), 7.5f},
      {"Lerp t below 0", Lerp(0.0f, 10.0f, -1.0f), 0.0f},
      {"Lerp t above 1", Lerp(0.0f, 10.0f, 2.0f), 10.0f},
      {"LerpUnclamped above 1", LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f},
      {"InverseLerp middle", InverseLerp(0.0f, 10.0f, 5.0f), 0.5f},
      {"InverseLerp reversed", InverseLerp(10.0f, 0.0f, 2.5f), 0.75f},
      {"InverseLerp below", InverseLerp(0.0f, 10.0f, -5.0f), 0.0f},
      {"InverseLerp above", InverseLerp(0.0f, 10.0f, 20.0f), 1.0f},
      {"InverseLerp a == b", InverseLerp(3.0f, 3.0f, 7.0f), 0.0f},
      {"SmoothStep middle", SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
      {"SmoothStep quarter", SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f},
      {"SmoothStep t above 1", SmoothStep(0.0f, 10.0f, 3.0f), 10.0f},
  });
}

TEST(MathfTest, LerpAngleTakesTheShortWayAcrossZero) {
  struct Case {
    float a, b, t, expected;
  };
  const Case cases[] = {
      {350.0f, 10.0f, 0.5f, 0.0f},  // through 360, not back through 180
      {10.0f, 350.0f, 0.5f, 0.0f},    {350.0f, 10.0f, 0.25f, 355.0f},
      {0.0f, 270.0f, 0.5f, 315.0f},  // -90 is shorter than +270
      {350.0f, 10.0f, 2.0f, 10.0f},  // t clamps
      {350.0f, 10.0f, -1.0f, 350.0f},
  };
  for (const Case& c : cases) {
    const float result = Mathf::LerpAngle(c.a, c.b, c.t);
    // Results are compared as headings, not as numbers, so 360 passes where 0 is expected. This
    // leans on DeltaAngle, which has its own cases further down.
    EXPECT_NEAR(Mathf::DeltaAngle(c.expected, result), 0.0f, 1e-4f)
        << c.a << " -> " << c.b << " at " << c.t << " gave " << result;
  }
}

// The crossed cases fix the order of the two comparisons: min is tested first. With min 10 and max
// 0, the value 5 is below min and gives 10, while 10 is not below min but is above max and gives
// 0.
TEST(MathfTest, ClampWithCrossedBoundsReturnsMinBelowItAndMaxOtherwise) {
  struct Case {
    float value, min, max, expected;
  };
  const Case cases[] = {
      {5.0f, 0.0f, 10.0f, 5.0f},
      {-1.0f, 0.0f, 10.0f, 0.0f},
      {11.0f, 0.0f, 10.0f, 10.0f},
      // Crossed: min 10, max 0.
      {-3.0f, 10.0f, 0.0f, 10.0f},
      {5.0f, 10.0f, 0.0f, 10.0f},
      {10.0f, 10.0f, 0.0f, 0.0f},
      {15.0f, 10.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Clamp(c.value, c.min, c.max), c.expected)
        << "Clamp(" << c.value << ", " << c.min << ", " << c.max << ")";
    // The int overload must agree. The table holds whole numbers, so the casts lose nothing.
    EXPECT_EQ(
        Mathf::Clamp(static_cast<int>(c.value), static_cast<int>(c.min), static_cast<int>(c.max)),
        static_cast<int>(c.expected))
        << "int Clamp(" << c.value << ", " << c.min << ", " << c.max << ")";
  }
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(MathfTest, RoundIsHalfToEvenAndIntConversionsSaturate) {
  struct Case {
    float value, expected;
  };
  const Case cases[] = {
      {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},  {3.5f, 4.0f},  {-0.5f, -0.0f},
      {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.49f, 2.0f}, {2.51f, 3.0f}, {13.5f, 14.0f},
  };
  for (const Case& c : cases) {
    const float r = Mathf::Round(c.value);
    EXPECT_EQ(r, c.expected) << "Round(" << c.value << ")";
    // -0.0f == 0.0f is true, so the comparison above cannot see a lost sign; rounding -0.5 has to
    // keep it.
    EXPECT_EQ(std::signbit(r), std::signbit(c.expected)) << "sign of Round(" << c.value << ")";
    EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.expected)) << c.value;
  }
  // Negative inputs tell floor and ceil apart from a plain cast, which would cut -0.5 to 0 in
  // both.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
  // Casting an out-of-range float or a NaN to int is undefined in C++, so the conversions must
  // catch these before the cast.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, SignOfZeroIsPlusOne) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Negative zero compares equal to zero, so Sign has to go by comparison and not by the sign bit.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

// Repeat wraps by whole lengths rounded down: -2.5 by 1 is -2.5 + 3 = 0.5. PingPong has a period
// of twice its length, so with length 2 both 3 and -1 land on the falling half at 1. DeltaAngle
// reports a half turn as +180, and -190 as 170.
TEST(MathfTest, RepeatPingPongAndDeltaAngleWrapNegatives) {
  using namespace Mathf;
  ExpectCases({
      {"Repeat 370", Repeat(370.0f, 360.0f), 10.0f},
      {"Repeat -10", Repeat(-10.0f, 360.0f), 350.0f},
      {"Repeat -370", Repeat(-370.0f, 360.0f), 350.0f},
      {"Repeat 720", Repeat(720.0f, 360.0f), 0.0f},
      {"Repeat -2.5 by 1", Repeat(-2.5f, 1.0f), 0.5f},
      {"Repeat zero length", Repeat(5.0f, 0.0f), 0.0f},
      {"PingPong rising", PingPong(1.5f, 2.0f), 1.5f},
      {"PingPong falling", PingPong(3.0f, 2.0f), 1.0f},
      {"PingPong negative", PingPong(-1.0f, 2.0f), 1.0f},
      {"DeltaAngle across 0", DeltaAngle(350.0f, 10.0f), 20.0f},
      {"DeltaAngle back across 0", DeltaAngle(10.0f, 350.0f), -20.0f},
      {"DeltaAngle half turn", DeltaAngle(0.0f, 180.0f), 180.0f},
      {"DeltaAngle multiple turns", DeltaAngle(0.0f, 540.0f), 180.0f},
      {"DeltaAngle same heading", DeltaAngle(30.0f, -330.0f), 0.0f},
      {"DeltaAngle -190", DeltaAngle(0.0f, -190.0f), 170.0f},
  });
  // A hair below zero must not come back as `length` itself.
  const float tiny = Repeat(-1e-7f, 360.0f);
  // -1e-7 + 360 rounds to 360 in float, so the wrap needs a guard of its own. Either 0 or a value
  // just under 360 is accepted.
  EXPECT_GE(tiny, 0.0f);
  EXPECT_LT(tiny, 360.0f);
  EXPECT_FALSE(std::signbit(Repeat(-0.0f, 360.0f)));
}

// A step longer than the distance left lands on the target itself. For angles the distance is the
// short way: from 350 to 10 it is 20, so a step of 30 stops at 10.
TEST(MathfTest, MoveTowardsStopsAtTheTarget) {
  using namespace Mathf;
  ExpectCases({
      {"step up", MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
      {"step down", MoveTowards(10.0f, 0.0f, 3.0f), 7.0f},
      {"step past target", MoveTowards(0.0f, 10.0f, 20.0f), 10.0f},
      {"exact step", MoveTowards(0.0f, 1.0f, 1.0f), 1.0f},
      {"angle across 0", MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
      {"angle reaches target", MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
      {"angle backwards across 0", MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f},
  });
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershootAndRespectsMaxSpeed) {
  struct Case {
    float start, target, smoothTime, maxSpeed;
  };
  const Case cases[] = {
      {0.0f, 10.0f, 0.3f, Mathf::Infinity},
      {10.0f, -5.0f, 0.1f, Mathf::Infinity},
      {0.0f, 100.0f, 0.5f, 4.0f},
      {0.0f, 1.0f, 0.0f, Mathf::Infinity},  // zero smooth time still converges
  };
  const float dt = 0.02f;
  for (const Case& c : cases) {
    float value = c.start;
    float velocity = 0.0f;
    // Multiplying by the direction lets the same two checks serve rising and falling cases: from
    // 10 to -5 it is -1, which turns a downward move positive.
    const float direction = Mathf::Sign(c.target - c.start);
    for (int step = 0; step < 500; ++step) {
      const float previous = value;
      value = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, dt);
      // Stops the test at once, because a NaN would be fed back into the remaining steps.
      ASSERT_TRUE(Mathf::IsFinite(value) && Mathf::IsFinite(velocity));
      // Moves monotonically towards the target, never past it.
      EXPECT_GE((value - previous) * direction, 0.0f) << "step " << step;
      EXPECT_LE((value - c.target) * direction, 0.0f) << "overshoot at step " << step;
      // With a limit of 4 and dt 0.02 a step may cover 0.08; the factor 1.001 leaves room for
      // float rounding.
      if (c.maxSpeed < Mathf::Infinity) {
        EXPECT_LE(std::fabs(value - previous), c.maxSpeed * dt * 1.001f) << "step " << step;
      }
    }
    // The limited case covers at most about 40 of its 100 units in 500 steps, so arrival is only
    // required without a limit.
    if (c.maxSpeed == Mathf::Infinity) {
      EXPECT_NEAR(value, c.target, 1e-3f);
    }
  }
  // No time step: no movement and no NaN.
  float velocity = 2.0f;
  EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
  EXPECT_TRUE(Mathf::IsFinite(velocity));
}

// 0.5 at 1e6 is a relative difference of 5e-7 and passes, while 0.001 at 1 is a thousand times the
// allowed order and fails. Two zeros must match although a purely relative tolerance would shrink
// to nothing there.
TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

}  // namespace
}  // namespace engine
