// Traction control, anti-lock brakes, the handbrake and the grass drag on a
// real car.
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/quaternion.h"
#include "vehicle_fixture.h"
#include "vehicles/car/car_stability.h"

namespace {

// Compares bit patterns because == would accept 0 for -0 and reject two equal NaNs.
TEST(SteeringHelperTurn, TheYawTurnIsAngleAxisAboutUpBitForBit) {
  // Signed zeros, whole and odd turns, tiny and huge angles, and non-finite.
  std::vector<float> angles{0.0f,   -0.0f, 1e-30f, -1e-30f,  180.0f,    -180.0f,
                            360.0f, 1e6f,  -3e7f,  INFINITY, -INFINITY, NAN};
  // The uneven step gives angles that are mostly not whole degrees.
  for (float a = -720.0f; a <= 720.0f; a += 0.37f) angles.push_back(a);
  for (float a : angles) {
    const engine::Quaternion got = YawTurn(a);
    const engine::Quaternion want = engine::Quat::AngleAxis(a, engine::Vec3::up);
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(want[i]))
          << "angle " << a << " part " << i;
  }
}

// Drives a real car one frame at a time and compares the torques it sets with values worked out
// from what the wheels showed before the frame.
class VehicleAssistTest : public VehicleTest {
 protected:
  // What a wheel saw before a step: the controller reads these.
  struct Before {
    float rpm, slip;
    bool changing;
  };
  // Call this before the frame runs. A wheel in the air has no ground hit, so its slip counts as
  // zero.
  static Before Look(Vexa_CarControllerV3* car, const engine::Ref<Vexa_WheelCollider>& w) {
    engine::WheelHit hit;
    const bool grounded = Wheel(w).GetGroundHit(hit);
    return {Wheel(w).rpm(), grounded ? hit.forwardSlip : 0.0f, car->changingGear};
  }
  // The motor torque the wheel would get without traction control.
  static float Untouched(Vexa_CarControllerV3* car, float rpmBefore) {
    const engine::WheelCollider& wc = Wheel(car->RearRightWheelCollider);
    const float wheelSpeed = rpmBefore * wc.radius / 2.9f;
    // The direction appears twice: here it makes the speed positive when the car reverses, and in
    // the product below it makes the torque negative.
    const float curve =
        car->engineTorqueCurve[car->currentGear].Evaluate(wheelSpeed * car->direction);
    return car->tuning().engineTorque * (1.0f - car->clutchInput) * car->_boostInput() *
           car->_gasInput() * curve * static_cast<float>(car->direction);
  }
  // Returns a setup function for MakeCar. Rear drive puts the torque on the wheel being watched,
  // and 6000 is enough to make it spin.
  static auto Strong(bool tcs) {
    return [tcs](VexaCarBlueprint& bp) {
      bp.tuning._wheelTypeChoise = WheelType::RWD;
      bp.tuning.engineTorque = 6000.0f;
      bp.tuning.TCS = tcs;
    };
  }
};

TEST_F(VehicleAssistTest, TractionControlCutsTorqueOfASpinningWheelAndIgnoresSlowWheels) {
  vehicle_test::FlatGround(scene(), "Asphalt");
  Vexa_CarControllerV3* car = MakeCar(Strong(true));
  int cuts = 0, slowSteps = 0;
  for (int i = 0; i < 150; ++i) {
    const Before before = Look(car, car->RearRightWheelCollider);
    Pedals(car, 1.0f, 0.0f);
    engine::FrameLoop::Frame(0.02f);
    // Torque during a gear change does not follow the formula, so a frame is skipped if the change
    // was under way on either side of it.
    if (before.changing || car->changingGear) continue;
    const float motor = Wheel(car->RearRightWheelCollider).motorTorque;
    if (std::fabs(before.rpm) < 100.0f) {
      ++slowSteps;
      EXPECT_FALSE(car->TCSAct) << "step " << i;
      // Slow wheels are exempt whatever their slip: at launch even a small rotation gives a large
      // slip, and cutting torque there would keep the car from moving off.
      EXPECT_NEAR(motor, Untouched(car, before.rpm), 1.0f) << "step " << i;
    } else if (before.slip > car->RearRightWheelCollider->startSlipValue) {
      ++cuts;
      EXPECT_TRUE(car->TCSAct) << "step " << i;
      // The share of torque left. With a strength of 1, a slip of 0.4 leaves 0.6, and a slip of 1
      // or more leaves nothing.
      const float kept = 1.0f - std::min(before.slip * car->tuning().TCSStrength, 1.0f);
      EXPECT_NEAR(motor, Untouched(car, before.rpm) * kept, 2.0f) << "step " << i;
    }
  }
  EXPECT_GT(slowSteps, 0) << "the launch starts below 100 rpm";
  EXPECT_GT(cuts, 5) << "a 6000 N·m launch spins the rear wheels";

  // The same launch without traction control: a spinning wheel keeps its torque.
  TearDown();
  // The second launch needs a fresh scene with its own ground and car. The first car went with the
  // old scene, so its pointer must not be used from here on.
  RestartTest();
  vehicle_test::FlatGround(scene(), "Asphalt");
  Vexa_CarControllerV3* raw = MakeCar(Strong(false));
  int spinning = 0;
  for (int i = 0; i < 150; ++i) {
    const Before before = Look(raw, raw->RearRightWheelCollider);
    Pedals(raw, 1.0f, 0.0f);
    engine::FrameLoop::Frame(0.02f);
    EXPECT_FALSE(raw->TCSAct);
    if (before.changing || raw->changingGear || before.slip <= 0.25f) continue;
    ++spinning;
    EXPECT_NEAR(Wheel(raw->RearRightWheelCollider).motorTorque, Untouched(raw, before.rpm), 1.0f)
        << i;
  }
  EXPECT_GT(spinning, 5);
}

TEST_F(VehicleAssistTest, AntiLockReleasesALockingBrakeForThatStep) {
  vehicle_test::FlatGround(scene(), "Asphalt");
  // Speeds a car up past 100, then brakes fully down to 20 and counts the frames in which the
  // brake was released and those in which the wheel stood still.
  auto brakeAt100 = [&](bool abs, int& released, int& lockedSteps) {
    Vexa_CarControllerV3* car = MakeCar([abs](VexaCarBlueprint& bp) { bp.tuning.ABS = abs; });
    Until([&] { return car->speed > 100.0f; }, 20.0f, [&] { Pedals(car, 1.0f, 0.0f); });
    released = lockedSteps = 0;
    // There is no time limit here: the loop ends only when the car has slowed to 20.
    while (car->speed > 20.0f) {
      const Before before = Look(car, car->FrontLeftWheelCollider);
      Pedals(car, 0.0f, 1.0f);
      engine::FrameLoop::Frame(0.02f);
      const float brake = Wheel(car->FrontLeftWheelCollider).brakeTorque;
      // The size of the slip counts, not its sign, since braking and driving slip point opposite
      // ways. With ABS off, full brake torque is expected in each frame.
      if (std::fabs(before.slip) >= car->tuning().ABSThreshold && abs) {
        EXPECT_EQ(brake, 0.0f);
        ++released;
      } else {
        EXPECT_FLOAT_EQ(brake, car->tuning().brakeTorque);
      }
      if (Wheel(car->FrontLeftWheelCollider).rpm() == 0.0f) ++lockedSteps;
    }
  };
  int released = 0, locked = 0, releasedOff = 0, lockedOff = 0;
  brakeAt100(true, released, locked);
  TearDown();
  RestartTest();
  vehicle_test::FlatGround(scene(), "Asphalt");
  brakeAt100(false, releasedOff, lockedOff);
  EXPECT_GT(released, 0) << "full brake at 100 km/h locks the front wheels";
  EXPECT_GT(lockedOff, 10) << "without anti-lock the wheel stays locked";
  // Integer division: with 41 locked frames without ABS, at most 19 are allowed with it.
  EXPECT_LT(locked, lockedOff / 2);
}

TEST_F(VehicleAssistTest, TheHandbrakeBrakesOnlyTheRearWheels) {
  vehicle_test::FlatGround(scene(), "Asphalt");
  Vexa_CarControllerV3* car = MakeCar();
  Until([&] { return car->speed > 60.0f; }, 20.0f, [&] { Pedals(car, 1.0f, 0.0f); });
  // Leaves a brake torque other than zero on the front wheels, so the checks below can tell a
  // value left alone from one written as zero.
  Seconds(0.3f, [&] { Pedals(car, 0.0f, 0.3f); });  // a light brake first
  const float frontBefore = Wheel(car->FrontLeftWheelCollider).brakeTorque;
  ASSERT_FLOAT_EQ(frontBefore, 0.3f * car->tuning().brakeTorque);
  const float start = car->speed;
  Seconds(1.0f, [&] { Pedals(car, 0.0f, 0.0f, 0.0f, 1.0f); });
  EXPECT_FLOAT_EQ(Wheel(car->RearLeftWheelCollider).brakeTorque, car->tuning().brakeTorque);
  EXPECT_FLOAT_EQ(Wheel(car->RearRightWheelCollider).brakeTorque, car->tuning().brakeTorque);
  EXPECT_FLOAT_EQ(Wheel(car->FrontLeftWheelCollider).brakeTorque, frontBefore) << "kept";
  EXPECT_FLOAT_EQ(Wheel(car->FrontRightWheelCollider).brakeTorque, frontBefore) << "kept";
  EXPECT_EQ(car->clutchInput, 1.0f) << "the handbrake opens the clutch";
  EXPECT_LT(car->speed, start - 5.0f);
}

TEST_F(VehicleAssistTest, GrassSetsTheDragAtItsCheckAndTheGearboxPutsItBack) {
  vehicle_test::FlatGround(scene(), "Grass");
  Vexa_CarControllerV3* car = MakeCar();
  engine::Rigidbody& body = Body(car);
  int grassFrames = 0, resetAfter = 0;
  for (int i = 0; i < 150; ++i) {
    // Read before the frame, so that a grass value can be matched with the reset in the frame
    // after it.
    const bool wasGrass = body.drag == 0.2f;
    Pedals(car, 0.3f, 0.0f);
    engine::FrameLoop::Frame(0.02f);
    if (body.drag == 0.2f) ++grassFrames;
    if (wasGrass && body.drag == 0.05f) ++resetAfter;
  }
  // 150 frames of 0.02 s make 3 s, so about six checks. The range allows for where the first one
  // falls.
  EXPECT_GE(grassFrames, 5) << "a check every 0.5 s";
  EXPECT_LE(grassFrames, 7);
  // Each grass value lasts one frame. One set in the last frame of the loop would have no later
  // frame in which to count its reset.
  EXPECT_EQ(resetAfter, grassFrames) << "the next physics step's gearbox writes 0.05";
  // Without control the gearbox does not run and the grass drag stays.
  car->canControl = false;
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(body.drag, 0.2f);
}

TEST_F(VehicleAssistTest, OnAsphaltTheCheckKeepsTheNormalDrag) {
  vehicle_test::FlatGround(scene(), "Asphalt");
  Vexa_CarControllerV3* car = MakeCar();
  // With control off the gearbox cannot write 0.05, so the change from 0.7 must come from the
  // ground check.
  car->canControl = false;
  Body(car).drag = 0.7f;
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(Body(car).drag, 0.05f);
}

}  // namespace
