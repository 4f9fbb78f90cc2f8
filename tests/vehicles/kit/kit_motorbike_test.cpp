// The motorbike stands on two ray-cast wheels: its body never rolls, so it
// stays upright while its chassis (with the rider) leans into a turn, and a
// bike knocked onto its side is upright again at once and rides on.
#include "kit_fixture.h"

namespace {

class KitMotorbikeTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    vehicle_test::FlatGround(scene(), "Asphalt");
  }
  static float ChassisRoll(Motorbike_Controller* bike) {
    float z = bike->chassis.Get()->transform()->localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  }
};

TEST_F(KitMotorbikeTest, LeansIntoTheTurnWhileTheBodyStaysUpright) {
  Motorbike_Controller* bike = MakeBike();
  Pedals(bike, 1.0f, 0.0f);
  Seconds(4.0f);
  float minUp = 1.0f;
  Seconds(4.0f, [&] {
    Pedals(bike, 0.6f, 0.0f, 1.0f);
    minUp = std::min(minUp, bike->transform()->up().y);
  });
  EXPECT_GT(minUp, 0.98f) << "the body does not roll";
  EXPECT_LT(bike->lean, -5.0f) << "leans right, into the right turn";
  EXPECT_GE(bike->lean, -bike->tuning().maxLeanAngle);
  EXPECT_NEAR(ChassisRoll(bike), bike->lean, 0.01f);
  // Straight again: the lean fades.
  Seconds(4.0f, [&] { Pedals(bike, 0.6f, 0.0f, 0.0f); });
  EXPECT_LT(std::fabs(bike->lean), 2.0f);
  EXPECT_GT(bike->transform()->up().y, 0.98f);
}

TEST_F(KitMotorbikeTest, KnockedOntoItsSideItIsUprightAgainAndRidesOn) {
  Motorbike_Controller* bike = MakeBike();
  engine::Rigidbody& body = Body(bike);
  body.SetPosition(bike->transform()->position() + engine::Vector3(0.0f, 0.6f, 0.0f));
  body.SetRotation(engine::Quat::Euler(0.0f, 30.0f, 85.0f));
  body.SetAngularVelocity({0.0f, 0.0f, 2.0f});
  Seconds(0.04f);
  EXPECT_GT(bike->transform()->up().y, 0.99f);
  Seconds(1.0f);
  EXPECT_TRUE(bike->frontWheelCollider.Get()->isGrounded());
  EXPECT_TRUE(bike->rearWheelCollider.Get()->isGrounded());
  const engine::Vector3 start = bike->transform()->position();
  Pedals(bike, 1.0f, 0.0f);
  Seconds(4.0f);
  EXPECT_GT(engine::Vec3::Distance(bike->transform()->position(), start), 20.0f);
  EXPECT_GT(bike->transform()->up().y, 0.98f);
}

}  // namespace
