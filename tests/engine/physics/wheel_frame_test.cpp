// The wheel step's frame, effective-mass and tyre-sweep arithmetic in four
// lanes (WheelAxes, InvMass, TreadSpeeds, TyrePush) gives what the plain btMatrix3x3 / btVector3
// forms give, bit for bit, over random body and wheel poses, turned and unnormalised bases, signed
// zeros and a non-number.
#include "engine/physics/wheel_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using engine::physics_detail::InvMass;
using engine::physics_detail::InvMassPlain;
using engine::physics_detail::TreadSpeeds;
using engine::physics_detail::TreadSpeedsPlain;
using engine::physics_detail::TyrePush;
using engine::physics_detail::TyrePushPlain;
using engine::physics_detail::WheelAxes;
using engine::physics_detail::WheelAxesPlain;

// Comparing the raw bits is stricter than comparing floats: 0.0f and -0.0f count as different,
// while a NaN matches another NaN with the same bits, which a float == would refuse.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Looks at x, y and z only. A btVector3 also stores a fourth float, and the two forms are free to
// differ there.
void ExpectSameVector(const btVector3& got, const btVector3& want, const std::string& where) {
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Bits(got[k]), Bits(want[k])) << where << " lane " << k;
}

class WheelFrameTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts again from this seed. An
  // extra draw anywhere in a loop shifts the values of all the cases after it.
  std::mt19937 rng{5};
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  btQuaternion Turn() {
    btQuaternion q(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    // Four draws close to zero would make normalising divide by almost nothing, so such a
    // quaternion is replaced by no rotation.
    return q.length2() > 1e-6f ? q.normalized() : btQuaternion::getIdentity();
  }
  // A rotation, or (one in four) any nine numbers.
  btMatrix3x3 Basis(int i) {
    if (i % 4 != 3) return btMatrix3x3(Turn());
    btMatrix3x3 m;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = Uniform(-3, 3);
    return m;
  }
};

TEST_F(WheelFrameTest, AxesMatchThePlainProduct) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int i = 0; i < 5000; ++i) {
    // Neighbouring indices keep the two matrices from both being arbitrary numbers in one case: i
    // = 2 gives a rotated root with an arbitrary local, i = 3 the reverse, and i = 0 and 1 two
    // rotations.
    btMatrix3x3 root = Basis(i), local = Basis(i + 1);
    if (i == 0) root = local = btMatrix3x3::getIdentity();  // zeros of both signs below
    if (i == 1) root[0][1] = -0.0f;
    if (i == 2) local[2][0] = nan;
    // Every fifth case steers by exactly zero, so sine is 0 and cosine 1; case 0 combines that
    // with the identity matrices. The range runs just past a quarter turn (about 1.571), so the
    // cosine goes negative too.
    const float steer = i % 5 == 0 ? 0.0f : Uniform(-1.6f, 1.6f);
    btVector3 up, forward, upPlain, forwardPlain;
    WheelAxes(root, local, std::sin(steer), std::cos(steer), up, forward);
    WheelAxesPlain(root, local, std::sin(steer), std::cos(steer), upPlain, forwardPlain);
    const std::string where = "case " + std::to_string(i);
    ExpectSameVector(up, upPlain, where + " up");
    ExpectSameVector(forward, forwardPlain, where + " forward");
  }
}

TEST_F(WheelFrameTest, InverseMassMatchesThePlainForm) {
  btBoxShape shape(btVector3(0.9f, 0.5f, 2.1f));
  for (int i = 0; i < 2000; ++i) {
    // Every fiftieth body has zero mass, which Bullet treats as static with zero inverse mass; its
    // inertia then stays at the zeros set below.
    const float mass = i % 50 == 0 ? 0.0f : Uniform(50.0f, 2000.0f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
    btRigidBody body(mass, nullptr, &shape, inertia);
    body.setWorldTransform(
        btTransform(Turn(), btVector3(Uniform(-900, 900), Uniform(-50, 200), Uniform(-900, 900))));
    // Has to follow setWorldTransform: the world-space inverse inertia is worked out from the
    // body's current rotation.
    body.updateInertiaTensor();
    const btVector3 rel(Uniform(-2, 2), Uniform(-1, 0.5f), Uniform(-2.5f, 2.5f));
    // Apart from the fixed upright one, directions are not normalised, so the forms must agree for
    // any length.
    const btVector3 dir = i % 7 == 0 ? btVector3(-0.0f, 1.0f, 0.0f)
                                     : btVector3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    EXPECT_EQ(Bits(InvMass(body, rel, dir)), Bits(InvMassPlain(body, rel, dir))) << "case " << i;
  }
}

TEST_F(WheelFrameTest, TyreSweepVectorsMatchThePlainForms) {
  btBoxShape shape(btVector3(0.9f, 0.5f, 2.1f));
  btVector3 inertia;
  shape.calculateLocalInertia(1200.0f, inertia);
  // One body serves all the cases; only its velocities change between them.
  btRigidBody body(1200.0f, nullptr, &shape, inertia);
  auto vector = [&](float r) { return btVector3(Uniform(-r, r), Uniform(-r, r), Uniform(-r, r)); };
  for (int i = 0; i < 5000; ++i) {
    body.setLinearVelocity(i % 9 == 0 ? btVector3(-0.0f, 0.0f, -0.0f) : vector(60.0f));
    // Odd cases spin slowly, up to 0.5 per axis, and even ones up to 6.
    body.setAngularVelocity(vector(i % 2 ? 0.5f : 6.0f));
    const btVector3 rel = vector(2.5f), pushed = vector(1.0f);
    // The two directions are unit length but drawn separately, so they are generally not at right
    // angles.
    const btVector3 fwd = vector(1.0f).normalized(), side = vector(1.0f).normalized();
    const std::string where = "case " + std::to_string(i);
    float along, across, alongPlain, acrossPlain;
    TreadSpeeds(body, rel, pushed, fwd, side, along, across);
    TreadSpeedsPlain(body, rel, pushed, fwd, side, alongPlain, acrossPlain);
    EXPECT_EQ(Bits(along), Bits(alongPlain)) << where;
    EXPECT_EQ(Bits(across), Bits(acrossPlain)) << where;
    const float forwardForce = Uniform(-9000, 9000), sideForce = Uniform(-9000, 9000);
    const float invLong = Uniform(0.0005f, 0.01f), invLat = Uniform(0.0005f, 0.01f);
    btVector3 push, velocity, pushPlain, velocityPlain;
    TyrePush(fwd, side, forwardForce, sideForce, invLong, invLat, 0.02f, push, velocity);
    TyrePushPlain(fwd, side, forwardForce, sideForce, invLong, invLat, 0.02f, pushPlain,
                  velocityPlain);
    ExpectSameVector(push, pushPlain, where + " push");
    ExpectSameVector(velocity, velocityPlain, where + " velocity");
  }
}

}  // namespace
