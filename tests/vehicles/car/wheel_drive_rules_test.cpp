#include "vehicles/car/wheel_drive_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(DriveShare, LayoutsDriveTheirAxlesAndTheOthersKeepTheirTorque) {
  struct Case {
    WheelType layout;
    Axle axle;
    std::optional<float> share;
  };
  const Case cases[] = {
      {WheelType::FWD, Axle::Front, 1.0f},         {WheelType::FWD, Axle::Rear, std::nullopt},
      {WheelType::RWD, Axle::Front, std::nullopt}, {WheelType::RWD, Axle::Rear, 1.0f},
      {WheelType::AWD, Axle::Front, 1.0f},         {WheelType::AWD, Axle::Rear, 1.0f},
      {WheelType::BIASED, Axle::Front, 0.3f},      {WheelType::BIASED, Axle::Rear, 0.7f},
      {WheelType::FWD, Axle::ExtraRear, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DriveShare(c.layout, c.axle, 70.0f, true), c.share)
        << static_cast<int>(c.layout) << "/" << static_cast<int>(c.axle);
  EXPECT_EQ(DriveShare(WheelType::RWD, Axle::ExtraRear, 100.0f, false), std::nullopt);
}

TEST(TractionControl, CutsSpinningWheelsAndDoesNothingBelowHundredRpm) {
  struct Case {
    float rpm, slip, torque;
    bool act;
  };
  const Case cases[] = {
      {99.0f, 0.9f, 2000.0f, false},  // below 100 rpm: untouched
      {-99.0f, 0.9f, 2000.0f, false},
      {500.0f, 0.5f, 2000.0f - 0.5f * 2000.0f, true},
      {500.0f, 2.0f, 0.0f, true},       // cut at most engineTorque
      {500.0f, 0.25f, 2000.0f, false},  // at startSlipValue: trimmed by a zero amount
      {500.0f, -0.2f, 2000.0f - 0.2f * 2000.0f, false},  // braking slip trims too
  };
  for (const Case& c : cases) {
    bool act = !c.act;
    EXPECT_FLOAT_EQ(TractionControl(2000.0f, c.rpm, c.slip, 0.25f, 1.0f, 2000.0f, act), c.torque)
        << c.rpm << " rpm, slip " << c.slip;
    if (std::fabs(c.rpm) >= 100.0f) {
      EXPECT_EQ(act, c.act);
    }
  }
  bool act = true;
  TractionControl(2000.0f, 50.0f, 0.9f, 0.25f, 1.0f, 2000.0f, act);
  EXPECT_FALSE(act);
}

// A wheel with a small share of the engine (the front of a biased layout)
// spinning the wrong way has a large slip; the cut stops at its own torque
// instead of driving it harder the wrong way, in forward and in reverse.
TEST(TractionControl, NeverTurnsASmallShareAgainstItsWheel) {
  struct Case {
    float slip, torque;
    bool act;
  };
  const Case cases[] = {
      {-3.0f, 0.0f, false},                    // backwards against forward drive
      {3.0f, 0.0f, true},                      // forwards against reverse drive
      {-0.5f, 300.0f - 0.5f * 300.0f, false},  // a trim within the share is as before
      {0.5f, 300.0f - 0.5f * 300.0f, true},
  };
  for (const Case& c : cases) {
    bool act = !c.act;
    EXPECT_FLOAT_EQ(TractionControl(300.0f, 4000.0f, c.slip, 0.25f, 1.0f, 2000.0f, act), c.torque)
        << "slip " << c.slip;
    EXPECT_EQ(act, c.act) << "slip " << c.slip;
  }
}

TEST(MotorTorque, ExactlyZeroAboveTopSpeedOrWithTheEngineOff) {
  MotorInputs in;
  in.effectiveGas = 1.0f;
  in.speed = 150.0f;
  in.curveValue = 0.5f;
  // Half of the curve at full gas: 2000 × 1.0 × 0.5 = 1000.
  EXPECT_FLOAT_EQ(WheelMotorTorque(2000.0f, in), 1000.0f);
  in.speed = 220.01f;
  EXPECT_EQ(WheelMotorTorque(2000.0f, in), 0.0f);
  in.speed = 220.0f;
  EXPECT_GT(WheelMotorTorque(2000.0f, in), 0.0f) << "at top speed exactly it still drives";
  // The speed stays at 220, which has just been shown to drive, so the zero can come only from the
  // engine being off.
  in.engineRunning = false;
  EXPECT_EQ(WheelMotorTorque(2000.0f, in), 0.0f);
  MotorInputs reverse;
  reverse.effectiveGas = 1.0f;
  reverse.direction = -1;
  reverse.clutchInput = 0.5f;
  reverse.effectiveBoost = 2.5f;
  // Half the clutch and a boost of 2.5 give 100 × 0.5 × 2.5 = 125, negative because the direction
  // is -1.
  EXPECT_FLOAT_EQ(WheelMotorTorque(100.0f, reverse), -125.0f);
}

TEST(Brakes, HandbrakeBrakesOnlyTheRearAndAntiLockReleasesALockingWheel) {
  // The same pedal gives the rear half the front's torque: 1000 against 500. Once the handbrake is
  // pulled, the front gets nullopt even at full pedal and the rear takes 2000 × 0.8 = 1600.
  EXPECT_EQ(PedalBrakeTorque(Axle::Front, 2000.0f, 0.5f, 0.0f), 1000.0f);
  EXPECT_EQ(PedalBrakeTorque(Axle::Rear, 2000.0f, 0.5f, 0.0f), 500.0f);
  EXPECT_EQ(PedalBrakeTorque(Axle::Front, 2000.0f, 1.0f, 0.8f), std::nullopt);
  EXPECT_EQ(PedalBrakeTorque(Axle::Rear, 2000.0f, 0.0f, 0.8f), 1600.0f);
  EXPECT_EQ(PedalBrakeTorque(Axle::ExtraRear, 2000.0f, 0.0f, 1.0f), 2000.0f);

  bool act = false;
  // Slip exactly at the 0.35 threshold already releases the brake.
  EXPECT_EQ(AntiLock(2000.0f, -0.35f, 0.35f, act), 0.0f);
  EXPECT_TRUE(act);
  EXPECT_EQ(AntiLock(2000.0f, -0.3f, 0.35f, act), 2000.0f);
  EXPECT_FALSE(act);
  // Here 0.2 × 0.9 = 0.18 stays below 0.35. The brake's factor must be capped, or 2000 × 0.3 would
  // have released the wheel in the case before.
  EXPECT_EQ(AntiLock(0.2f, -0.9f, 0.35f, act), 0.2f) << "a light touch times slip stays under";
}

TEST(Brakes, StabilityBrakesTheWheelThatStraightensTheCar) {
  EXPECT_EQ(StabilityBrake(WheelCorner::FrontLeft, true, false, 0.0f, -0.4f, 2000.0f, 0.5f),
            400.0f);
  EXPECT_EQ(StabilityBrake(WheelCorner::FrontRight, true, false, 0.0f, -0.4f, 2000.0f, 0.5f), 0.0f);
  EXPECT_EQ(StabilityBrake(WheelCorner::RearRight, false, true, 0.6f, 0.0f, 2000.0f, 0.5f), 600.0f);
  EXPECT_EQ(StabilityBrake(WheelCorner::RearLeft, false, false, 0.6f, 0.0f, 2000.0f, 0.5f),
            std::nullopt);
  EXPECT_EQ(StabilityBrake(WheelCorner::Other, true, true, 0.6f, 0.6f, 2000.0f, 0.5f),
            std::nullopt);
}

TEST(DriftFriction, RearBoundsCrossAndFollowTheGameClamp) {
  engine::WheelFrictionCurve fwd, side;
  const DriftStiffnessBounds bounds;
  // Not sliding: s = 0. The rear asymptote's bounds cross (1.2 against
  // 0.75): 0.75 lies below the lower bound, so the lower bound wins.
  ApplyDriftFriction(false, 0.0f, 0.0f, bounds, fwd, side);
  EXPECT_FLOAT_EQ(fwd.extremumValue, 1.0f);
  EXPECT_FLOAT_EQ(fwd.asymptoteValue, 1.2f);
  ApplyDriftFriction(true, 0.0f, 0.0f, bounds, fwd, side);
  EXPECT_FLOAT_EQ(fwd.extremumValue, 1.0f);
  EXPECT_FLOAT_EQ(fwd.asymptoteValue, 0.75f);
  EXPECT_FLOAT_EQ(side.extremumValue, 1.0f);
  EXPECT_FLOAT_EQ(side.asymptoteValue, 0.75f);
  // Sliding hard: s = 10²/10 = 10.
  ApplyDriftFriction(true, 10.0f, 0.0f, bounds, fwd, side);
  EXPECT_FLOAT_EQ(fwd.extremumValue, 0.1f);
  EXPECT_FLOAT_EQ(fwd.asymptoteValue, 0.1f);
  EXPECT_FLOAT_EQ(side.extremumValue, 0.5f);
  EXPECT_FLOAT_EQ(side.asymptoteValue, 0.5f);
  // The curves still hold the front's 0.1 values, so this also shows that each call overwrites
  // them. The rear keeps 1.0 and 1.2 however hard the slide.
  ApplyDriftFriction(false, 10.0f, 0.0f, bounds, fwd, side);
  EXPECT_FLOAT_EQ(fwd.extremumValue, 1.0f);
  EXPECT_FLOAT_EQ(fwd.asymptoteValue, 1.2f);
  // The wheel's own bounds cap the front values.
  DriftStiffnessBounds wide;
  // Despite its name the field acts as an upper limit here: lowering it brings the front asymptote
  // at s = 0 down from 0.75 to 0.5.
  wide.minForwardStiffness = 0.5f;
  ApplyDriftFriction(true, 0.0f, 0.0f, wide, fwd, side);
  EXPECT_FLOAT_EQ(fwd.asymptoteValue, 0.5f);
}

}  // namespace
