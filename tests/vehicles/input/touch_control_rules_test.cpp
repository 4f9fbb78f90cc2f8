// The touch panel's rules: what the buttons add up to, what each steering
// method shows (the NOS buttons only with nitrous), the method switch and
// its icon, the stored settings, the wheel and the joystick.
#include "vehicles/input/touch_control_rules.h"

#include <gtest/gtest.h>

namespace tc = touch_controls;

// Each source gets a different value where they are added, so a source that is dropped or counted
// twice changes the sum.
TEST(TouchPanelMapping, GasAddsBothGasButtonsAndSteerAddsAllFourSources) {
  tc::PanelReadings r;
  r.gas = 1.0f;
  r.gradualGas = 0.6f;
  r.brake = 0.3f;
  r.left = 0.25f;
  r.right = 1.0f;
  r.steeringWheel = -0.5f;
  r.tilt = 0.2f;
  r.joystick = 0.1f;
  r.handbrake = 1.0f;
  const tc::VehicleInputs in = tc::MapPanel(r);
  EXPECT_FLOAT_EQ(in.gas, 1.6f) << "left for the vehicle to clamp";
  EXPECT_FLOAT_EQ(in.brake, 0.3f);
  // The left and right buttons give 1.0 - 0.25 = 0.75. With the wheel, tilt and joystick added,
  // the total is 0.55.
  EXPECT_FLOAT_EQ(in.steer, 0.75f - 0.5f + 0.2f + 0.1f);
  EXPECT_FLOAT_EQ(in.handbrake, 1.0f);
}

TEST(TouchPanelMapping, BoostIsNeverBelowOneAndAtMostTwoAndAHalf) {
  struct Case {
    float nos, nosWheel, boost;
  };
  // The results fit 2.5 times the sum of both buttons, held between 1 and 2.5: 0.2 gives 0.5 and
  // is raised to 1, 0.6 gives 1.5, and both buttons at full stay at 2.5.
  const Case cases[] = {{0.0f, 0.0f, 1.0f}, {0.2f, 0.0f, 1.0f}, {0.6f, 0.0f, 1.5f},
                        {1.0f, 0.0f, 2.5f}, {0.0f, 1.0f, 2.5f}, {1.0f, 1.0f, 2.5f}};
  for (const Case& c : cases) {
    tc::PanelReadings r;
    r.nos = c.nos;
    r.nosSteeringWheel = c.nosWheel;
    EXPECT_FLOAT_EQ(tc::MapPanel(r).boost, c.boost) << c.nos << " + " << c.nosWheel;
  }
}

TEST(TouchPanelLayout, EachMethodShowsItsControlsAndTheNosButtonsOnlyWithNitrous) {
  struct Case {
    MobileController method;
    bool nos;
    bool wheel, stick, leftRight, nosButton, nosWheelButton, brakeMoves, tilt;
  };
  using M = MobileController;
  // Each method appears with and without nitrous, and within a pair only the nitrous columns
  // differ. The steering wheel has its own nitrous button, so the ordinary one stays hidden there;
  // the tilt method alone moves the brake to the left button's place.
  const Case cases[] = {
      {M::TouchScreen, true, false, false, true, true, false, false, false},
      {M::TouchScreen, false, false, false, true, false, false, false, false},
      {M::Gyro, true, false, false, false, true, false, true, true},
      {M::Gyro, false, false, false, false, false, false, true, true},
      {M::SteeringWheel, true, true, false, false, false, true, false, false},
      {M::SteeringWheel, false, true, false, false, false, false, false, false},
      {M::Joystick, true, false, true, false, true, false, false, false},
      {M::Joystick, false, false, true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const tc::PanelLayout l = tc::LayoutFor(c.method, c.nos);
    // The text names the failing row, since all the rows share the same checks.
    const std::string what = "method " + std::to_string(static_cast<int>(c.method)) +
                             (c.nos ? " with" : " without") + " NOS";
    EXPECT_EQ(l.steeringWheel, c.wheel) << what;
    EXPECT_EQ(l.joystick, c.stick) << what;
    EXPECT_EQ(l.leftRightButtons, c.leftRight) << what;
    EXPECT_EQ(l.nosButton, c.nosButton) << what;
    EXPECT_EQ(l.nosSteeringWheelButton, c.nosWheelButton) << what;
    EXPECT_EQ(l.brakeAtLeftButton, c.brakeMoves) << what;
    EXPECT_EQ(l.readsTilt, c.tilt) << what;
  }
}

TEST(SteeringMethodSwitch, CyclesTouchWheelTiltAndShowsTheNextMethodsIcon) {
  using M = MobileController;
  EXPECT_EQ(tc::NextSteeringMethod(M::TouchScreen), M::SteeringWheel);
  EXPECT_EQ(tc::NextSteeringMethod(M::SteeringWheel), M::Gyro);
  EXPECT_EQ(tc::NextSteeringMethod(M::Gyro), M::TouchScreen);
  // The joystick isn't part of the cycle of three: no method leads to it, and leaving it goes to
  // the touch buttons.
  EXPECT_EQ(tc::NextSteeringMethod(M::Joystick), M::TouchScreen);
  // The icon announces where a tap leads and not the current method, so IconFor and
  // NextSteeringMethod must stay in step.
  EXPECT_EQ(tc::IconFor(M::TouchScreen), tc::SwitchIcon::Steering);
  EXPECT_EQ(tc::IconFor(M::SteeringWheel), tc::SwitchIcon::Tilt);
  EXPECT_EQ(tc::IconFor(M::Gyro), tc::SwitchIcon::Touch);
  EXPECT_EQ(tc::IconFor(M::Joystick), tc::SwitchIcon::Touch);

  // Valid indices run from 0 to 3. The values just outside both ends give an empty result instead
  // of a method.
  EXPECT_EQ(tc::MobileControllerFromIndex(2), M::SteeringWheel);
  EXPECT_FALSE(tc::MobileControllerFromIndex(-1));
  EXPECT_FALSE(tc::MobileControllerFromIndex(4));
}

TEST(StoredControlSettings, AreReadWithExactCase) {
  EXPECT_TRUE(tc::AutoAccelerationFromStored("True"));
  // Other cases, a number and a leading space all read as off; the text is neither trimmed nor
  // folded to one case.
  for (const char* off : {"true", "TRUE", "1", "False", "", " True"})
    EXPECT_FALSE(tc::AutoAccelerationFromStored(off)) << "'" << off << "'";
  EXPECT_EQ(tc::MobileControllerFromStored("Tilt"), MobileController::Gyro);
  EXPECT_EQ(tc::MobileControllerFromStored("Touch"), MobileController::TouchScreen);
  EXPECT_EQ(tc::MobileControllerFromStored("Wheel"), MobileController::SteeringWheel);
  EXPECT_EQ(tc::MobileControllerFromStored("Joystick"), MobileController::Joystick);
  // An unknown text gives no method at all, so a caller can tell it from a stored choice of the
  // touch buttons.
  EXPECT_FALSE(tc::MobileControllerFromStored("tilt"));
  EXPECT_FALSE(tc::MobileControllerFromStored("wheel"));
  EXPECT_FALSE(tc::MobileControllerFromStored(""));
  EXPECT_FALSE(tc::IsLeftHanded(0));
  EXPECT_TRUE(tc::IsLeftHanded(1));
  // Values other than 0 count as left-handed too, not just 1.
  EXPECT_TRUE(tc::IsLeftHanded(2));
  EXPECT_EQ(tc::ControllerTypeForDevice(true), ControllerType::Mobile);
  EXPECT_EQ(tc::ControllerTypeForDevice(false), ControllerType::Keyboard);
}

TEST(OnScreenSteeringWheel, TurnsWithTheFingerRoundTheCentreAndReturnsFrameByFrame) {
  // Right of the centre, moving from the top (0°) down to the side (90°):
  // a right turn; the same move on the left is a left turn.
  EXPECT_FLOAT_EQ(tc::TurnWheel(0.0f, 0.0f, 90.0f, true, 270.0f), 90.0f);
  // The arguments are the wheel's angle, the finger's previous and new angles, whether the finger
  // is right of the centre, and the largest angle. The finger's angle grows downwards on both
  // sides, so the side has to supply the sign.
  EXPECT_FLOAT_EQ(tc::TurnWheel(0.0f, 0.0f, 90.0f, false, 270.0f), -90.0f);
  // 250 + 90 would be 340, past the limit of 270.
  EXPECT_FLOAT_EQ(tc::TurnWheel(250.0f, 90.0f, 180.0f, true, 270.0f), 270.0f) << "clamped";
  EXPECT_FLOAT_EQ(tc::ReturnWheel(50.0f, 20.0f), 30.0f);
  // A full step of 20 from -15 would end at 5, on the other side of the centre, and the wheel
  // would swing about zero instead of resting.
  EXPECT_FLOAT_EQ(tc::ReturnWheel(-15.0f, 20.0f), 0.0f) << "snaps when closer than a step";
  EXPECT_FLOAT_EQ(tc::WheelInput(135.0f, 270.0f), 0.5f);
  // 33.75 / 270 is 0.125, which lies exactly between two hundredths. Rounding halves upwards would
  // give 0.13.
  EXPECT_FLOAT_EQ(tc::WheelInput(33.75f, 270.0f), 0.12f) << "12.5 hundredths round to even";
  EXPECT_FLOAT_EQ(tc::WheelInput(-270.0f, 270.0f), -1.0f);
}

TEST(OnScreenJoystick, ScalesByHalfTheBackgroundAndKeepsUnitLengthOutside) {
  // The second argument is the divisor itself: 80 / 160 = 0.5 and -40 / 160 = -0.25. This vector
  // is shorter than 1, so it keeps its length.
  const engine::Vector2 inside = tc::JoystickVector({80.0f, -40.0f}, 160.0f);
  EXPECT_FLOAT_EQ(inside.x, 0.5f);
  EXPECT_FLOAT_EQ(inside.y, -0.25f);
  // Division gives (3.75, 5), of length 6.25. Dividing by that length keeps the direction and
  // yields (0.6, 0.8), where clamping each axis would have given (1, 1).
  const engine::Vector2 outside = tc::JoystickVector({600.0f, 800.0f}, 160.0f);
  EXPECT_FLOAT_EQ(outside.x, 0.6f);
  EXPECT_FLOAT_EQ(outside.y, 0.8f);
}

TEST(TouchButtonRamp, RisesByItsSensitivityAndFallsByItsGravityWithinZeroAndOne) {
  // The step is rate times frame time: 3 × 0.1 = 0.3 when pressed and 5 × 0.1 = 0.5 when released.
  // From 0.95 a rise would reach 1.25 and stops at 1; from 0.2 a fall would reach -0.3 and stops
  // at 0.
  EXPECT_FLOAT_EQ(tc::RampButton(0.0f, true, 3.0f, 5.0f, 0.1f), 0.3f);
  EXPECT_FLOAT_EQ(tc::RampButton(0.95f, true, 3.0f, 5.0f, 0.1f), 1.0f);
  EXPECT_FLOAT_EQ(tc::RampButton(1.0f, false, 3.0f, 5.0f, 0.1f), 0.5f);
  EXPECT_FLOAT_EQ(tc::RampButton(0.2f, false, 3.0f, 5.0f, 0.1f), 0.0f);
}
