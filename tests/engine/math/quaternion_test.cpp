/*
 * Checks the quaternion helpers against hand-worked rotations, round trips and inputs with no
 * single right answer. Most tests walk a table of cases, build a quaternion from each, and judge
 * it by where it sends known axes, or by comparing it as a rotation, because different Euler
 * triples can stand for the same turn. The Euler tests build on one another: first the meaning of
 * the angles, then the range they read back in, then the round trip, and last the yaw-only reader
 * against the full one. The tests share no state and can run in any order.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/mathf.h"
#include "math_test_util.h"

namespace engine {
namespace {

using engine::testing::SameRotation;
using engine::testing::VecNear;

// The two-angle cases are chosen so that the wrong order gives another axis. With {90, 90, 0},
// yawing first would leave up where it is and the pitch would then end at forward, not right.
TEST(QuatTest, EulerFollowsTheAxisConventionsAndOrder) {
  struct Case {
    const char* what;
    Vector3 euler;
    Vector3 input, expected;
  };
  const Case cases[] = {
      {"yaw +90 turns forward to right", {0, 90, 0}, Vec3::forward, Vec3::right},
      {"yaw -90 turns forward to left", {0, -90, 0}, Vec3::forward, Vec3::left},
      {"pitch +90 turns forward down", {90, 0, 0}, Vec3::forward, Vec3::down},
      {"roll +90 turns right to up", {0, 0, 90}, Vec3::right, Vec3::up},
      {"yaw 180 turns forward to back", {0, 180, 0}, Vec3::forward, Vec3::back},
      // Order: pitch before yaw. Up pitches to forward, then yaws to right.
      {"pitch then yaw", {90, 90, 0}, Vec3::up, Vec3::right},
      // Order: roll before pitch. Right rolls to up, then pitches to forward.
      {"roll then pitch", {90, 0, 90}, Vec3::right, Vec3::forward},
      // Order: roll before yaw. Forward is untouched by roll, then yaws right.
      {"roll then yaw", {0, 90, 90}, Vec3::forward, Vec3::right},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(VecNear(Quat::Rotate(Quat::Euler(c.euler), c.input), c.expected)) << c.what;
    // The overload taking three floats has to agree with the one taking a vector.
    EXPECT_TRUE(
        VecNear(Quat::Rotate(Quat::Euler(c.euler.x, c.euler.y, c.euler.z), c.input), c.expected))
        << c.what;
  }
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(90.0f, Vec3::up), Quat::Euler(0, 90, 0)));
  // A zero axis has no direction to normalise, so the result has to be identity whatever the
  // angle.
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(45.0f, Vec3::zero), Quat::identity));
}

TEST(QuatTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 euler, expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -30}, {0, 0, 330}},
      {{30, 40, 50}, {30, 40, 50}},
      {{10, 370, -20}, {10, 10, 340}},
      {{-45, 200, 100}, {315, 200, 100}},
      {{89, 10, 20}, {89, 10, 20}},
      // Pitch past the vertical reads back as the equivalent upright angles.
      {{120, 0, 0}, {60, 180, 180}},
      // Straight up or down: yaw carries the heading, roll reads 0.
      {{90, 40, 0}, {90, 40, 0}},
      {{-90, 40, 0}, {270, 40, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 got = Quat::EulerAngles(Quat::Euler(c.euler));
    for (int i = 0; i < 3; ++i) {
      // These two bounds pin the reading to [0, 360). The DeltaAngle check below cannot do so, as
      // it sees -10 and 350 as equal.
      EXPECT_GE(got[i], 0.0f);
      EXPECT_LT(got[i], 360.0f);
      // Compared round the circle, so a reading of 359.99 where 0 is expected is an error of 0.01
      // and passes.
      EXPECT_NEAR(Mathf::DeltaAngle(got[i], c.expected[i]), 0.0f, 0.02f)
          << "axis " << i << " of (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z
          << ") read " << got[i];
    }
  }
}

TEST(QuatTest, EulerAnglesRoundTripIncludingGimbalLock) {
  // The last pitch guards the upper bound: floats just below 360 are about 3e-5 apart, so wrapping
  // -1e-5 by adding 360 rounds to 360 itself, which the range check refuses.
  const float pitches[] = {0.0f, -10.0f, 45.0f, 89.5f, 90.0f, -90.0f, 135.0f, 271.0f, -1e-5f};
  const float yaws[] = {0.0f, 37.0f, -170.0f, 359.999f};
  const float rolls[] = {0.0f, 25.0f, -85.0f, 180.0f};
  for (float pitch : pitches) {
    for (float yaw : yaws) {
      for (float roll : rolls) {
        const Quaternion q = Quat::Euler(pitch, yaw, roll);
        const Vector3 e = Quat::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
          ASSERT_TRUE(e[i] >= 0.0f && e[i] < 360.0f) << pitch << " " << yaw << " " << roll;
        }
        // The rotations are compared, not the angles. At a pitch of +-90 yaw and roll turn about
        // the same line, so many triples give the same rotation and the one read back need not be
        // the one put in.
        EXPECT_TRUE(SameRotation(Quat::Euler(e), q, 0.05f))
            << "(" << pitch << ", " << yaw << ", " << roll << ") read (" << e.x << ", " << e.y
            << ", " << e.z << ")";
      }
    }
  }
}

TEST(QuatTest, EulerYawIsTheEulerAnglesYawBitForBit) {
  // Euler grids through the gimbal band (pitch at and a hair off +-90),
  // whole turns either way, and random unnormalised quaternions of any sign.
  std::vector<Quaternion> turns;
  for (float pitch : {0.0f, 3.0f, -45.0f, 89.97f, 90.0f, -90.0f, 90.03f, 180.0f, 271.0f})
    for (float yaw = -720.0f; yaw <= 720.0f; yaw += 4.7f)
      for (float roll : {0.0f, -0.0f, 81.0f, 180.0f, 279.0f})
        turns.push_back(Quat::Euler(pitch, yaw, roll));
  // A fixed seed gives the same quaternions on each run, so a failure can be repeated.
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> part(-1.0f, 1.0f), scale(0.5f, 2.0f);
  for (int i = 0; i < 20000; ++i) {
    // One factor scales all four parts, which changes the length but not the proportions between
    // them.
    const float s = scale(rng);
    turns.emplace_back(s * part(rng), s * part(rng), s * part(rng), s * part(rng));
  }
  // Turns with no x, y or z part; the entry with w = 0 is the all-zero quaternion, where both
  // readers must still give the same bits.
  for (float w : {1.0f, -1.0f, 0.0f, 1e-4f}) turns.emplace_back(w, 0.0f, 0.0f, 0.0f);
  for (const Quaternion& q : turns) {
    const float got = Quat::EulerYaw(q);
    const float want = Quat::EulerAngles(q).y;
    // Comparing bits is stricter than comparing floats: it tells 0.0 from -0.0, and lets two
    // identical NaNs match.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want))
        << q.w << " " << q.x << " " << q.y << " " << q.z << ": " << got << " vs " << want;
  }
}

TEST(QuatTest, LookRotationAimsForwardAndKeepsUpClose) {
  struct Case {
    Vector3 forward, up;
    Vector3 expectedUp;  // image of +Y
  };
  // The slanted case, worked: forward is (h, h, 0), and up has h of its length along it. Taking
  // that away leaves (-0.5, 0.5, 0), which normalises to (-h, h, 0).
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {Vec3::forward, Vec3::up, Vec3::up},
      {Vec3::right, Vec3::up, Vec3::up},
      {Vec3::back * 5.0f, Vec3::up, Vec3::up},
      {{1.0f, 1.0f, 0.0f}, Vec3::up, {-h, h, 0.0f}},
      // An up that is not perpendicular is made so.
      {Vec3::forward, {0.0f, 2.0f, 0.5f}, Vec3::up},
      // Banked: up leaning right.
      {Vec3::forward, {1.0f, 1.0f, 0.0f}, {h, h, 0.0f}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quat::LookRotation(c.forward, c.up);
    // Some forwards are not unit length, and a rotation keeps length, so the image of the unit
    // forward is compared with the normalised one.
    const Vector3 f = Vec3::Normalized(c.forward);
    EXPECT_TRUE(VecNear(Quat::Rotate(q, Vec3::forward), f));
    EXPECT_TRUE(VecNear(Quat::Rotate(q, Vec3::up), c.expectedUp));
    // Right completes the frame: right = cross(up, forward).
    EXPECT_TRUE(VecNear(Quat::Rotate(q, Vec3::right), Vec3::Cross(c.expectedUp, f)));
  }
  EXPECT_NEAR(Quat::EulerAngles(Quat::LookRotation(Vec3::right)).y, 90.0f, 1e-3f);
  EXPECT_NEAR(Quat::EulerAngles(Quat::LookRotation(Vec3::left)).y, 270.0f, 1e-3f);
}

TEST(QuatTest, LookRotationDegenerateInputsStayFinite) {
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::zero), Quat::identity, 0.0f));
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::zero, Vec3::right), Quat::identity, 0.0f));
  struct Case {
    Vector3 forward, up;
  };
  // Here up is zero or lies along forward, so it cannot settle the roll. The last pair also has a
  // very short forward, which must still count as a direction and not as zero.
  const Case cases[] = {
      {Vec3::up, Vec3::up},           {Vec3::down, Vec3::up},      {Vec3::forward, Vec3::zero},
      {Vec3::forward, Vec3::forward}, {Vec3::back, Vec3::forward}, {{0, 1e-3f, 0}, {0, 7, 0}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quat::LookRotation(c.forward, c.up);
    ASSERT_TRUE(Quat::IsFinite(q));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    // Only forward is checked, since these inputs leave the roll about it open.
    EXPECT_TRUE(VecNear(Quat::Rotate(q, Vec3::forward), Vec3::Normalized(c.forward)));
  }
}

TEST(QuatTest, FromToRotationMapsDirectionsIncludingOpposite) {
  struct Case {
    Vector3 from, to;
  };
  // For opposite directions the cross product vanishes and gives no axis, so one has to be chosen.
  // The last pair differs in length only.
  const Case cases[] = {
      {Vec3::forward, Vec3::right}, {Vec3::up, {1.0f, 2.0f, 3.0f}},    {Vec3::forward, Vec3::back},
      {Vec3::up, Vec3::down},       {Vec3::right, Vec3::right * 4.0f},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quat::FromToRotation(c.from, c.to);
    ASSERT_TRUE(Quat::IsFinite(q));
    EXPECT_TRUE(VecNear(Quat::Rotate(q, Vec3::Normalized(c.from)), Vec3::Normalized(c.to)));
  }
  // Forward round to back is a half turn about up, not a flip upside down.
  EXPECT_TRUE(
      VecNear(Quat::Rotate(Quat::FromToRotation(Vec3::forward, Vec3::back), Vec3::up), Vec3::up));
  EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::zero, Vec3::up), Quat::identity, 0.0f));
}

TEST(QuatTest, AngleSlerpAndRotateTowardsTakeTheShortWay) {
  const Quaternion yaw90 = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Quat::Angle(Quat::identity, yaw90), 90.0f, 1e-3f);
  // A yaw of 270 is the same turn as -90, so the short way is 90.
  EXPECT_NEAR(Quat::Angle(Quat::identity, Quat::Euler(0, 270, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(yaw90, -yaw90), 0.0f, 1e-3f);
  // The tight tolerance matters: a dot product one float step below 1, put through a plain acos,
  // would already read as about 0.04 degrees.
  EXPECT_NEAR(Quat::Angle(yaw90, yaw90), 0.0f, 1e-6f);

  struct Case {
    const char* what;
    Quaternion actual, expected;
  };
  // From 350 to 10 the short way is 20 degrees through 0, so halfway is identity; the long way
  // would end at 180.
  const Case cases[] = {
      {"slerp half", Quat::Slerp(Quat::identity, yaw90, 0.5f), Quat::Euler(0, 45, 0)},
      {"slerp t above 1", Quat::Slerp(Quat::identity, yaw90, 2.0f), yaw90},
      {"slerp t below 0", Quat::Slerp(Quat::identity, yaw90, -1.0f), Quat::identity},
      {"slerp across 0", Quat::Slerp(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0), 0.5f),
       Quat::identity},
      {"slerp to -q", Quat::Slerp(Quat::identity, -yaw90, 0.5f), Quat::Euler(0, 45, 0)},
      {"lerp half", Quat::Lerp(Quat::identity, yaw90, 0.5f), Quat::Euler(0, 45, 0)},
      {"lerp to -q", Quat::Lerp(Quat::identity, -yaw90, 1.0f), yaw90},
      {"lerp t above 1", Quat::Lerp(Quat::identity, yaw90, 5.0f), yaw90},
      {"rotate towards 30", Quat::RotateTowards(Quat::identity, yaw90, 30.0f),
       Quat::Euler(0, 30, 0)},
      {"rotate towards reaches", Quat::RotateTowards(Quat::identity, yaw90, 200.0f), yaw90},
      {"inverse", Quat::Euler(20, 30, 40) * Quat::Inverse(Quat::Euler(20, 30, 40)), Quat::identity},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameRotation(c.actual, c.expected)) << c.what;
    // Blending parts in a straight line shortens the result: halfway from identity to yaw90 it is
    // about 0.92 long, so Lerp has to normalise.
    EXPECT_NEAR(glm::length(c.actual), 1.0f, 1e-5f) << c.what;
  }
}

}  // namespace
}  // namespace engine
