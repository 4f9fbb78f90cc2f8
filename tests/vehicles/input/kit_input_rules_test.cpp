// The race kit's input rules: the device switch, which source drives, and
// the driver inputs from touch buttons, keyboard and game controller.
#include "vehicles/input/kit_input_rules.h"

#include <gtest/gtest.h>

TEST(KitInputDevice, SwitchesToTheControllerWhenUsedAndBackOnAKey) {
  using D = InputDevice;
  struct Case {
    D current;
    bool controller, key;
    D expected;
  };
  // Use of the controller beats the key flag: with both set the result is the controller, and only
  // a key on its own selects the keyboard. The last row has neither flag set and must leave the
  // controller selected, so an idle frame changes nothing.
  const Case cases[] = {
      {D::Keyboard, true, false, D::XboxController},
      {D::Keyboard, true, true, D::XboxController},
      {D::Keyboard, false, true, D::Keyboard},
      {D::XboxController, false, true, D::Keyboard},
      {D::XboxController, true, true, D::XboxController} /* the key was the controller's own */,
      {D::XboxController, false, false, D::XboxController},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit_input::DetectDevice(c.current, c.controller, c.key), c.expected)
        << static_cast<int>(c.current) << c.controller << c.key;
}

TEST(KitInputSource, AutomaticUsesTouchOnlyOnATouchScreen) {
  // The two fixed types get the touch-screen flag that argues against them, so passing means the
  // flag is ignored. Only Automatic follows it.
  EXPECT_TRUE(kit_input::UsesTouch(PlayerInputType::Mobile, false));
  EXPECT_FALSE(kit_input::UsesTouch(PlayerInputType::Desktop, true));
  EXPECT_TRUE(kit_input::UsesTouch(PlayerInputType::Automatic, true));
  EXPECT_FALSE(kit_input::UsesTouch(PlayerInputType::Automatic, false));
}

TEST(KitDriverInputsFromTouch, SteerNeedsBothButtonsOrTheTiltAndAutoAccelerationHoldsTheThrottle) {
  kit_input::TouchButtons b;
  // hasRight stays false, so the left button's 0.4 must not count. The tilt of 0.9 is passed in as
  // well and must not leak into button steering.
  b.hasAccelerate = b.hasBrake = b.hasLeft = true;
  b.accelerate = 0.7f;
  b.left = 0.4f;
  KitDriverInputs in = kit_input::FromTouch(b, MobileSteerType::TouchSteer, 0.9f, false);
  EXPECT_FLOAT_EQ(in.steer, 0.0f) << "no right button: no steering";
  EXPECT_FLOAT_EQ(in.motor, 0.7f);
  EXPECT_FLOAT_EQ(in.handbrake, 0.0f) << "no handbrake button";

  b.hasRight = true;
  b.right = 1.0f;
  in = kit_input::FromTouch(b, MobileSteerType::TouchSteer, 0.9f, true);
  // Steering is right minus left: 1.0 - 0.4 = 0.6.
  EXPECT_FLOAT_EQ(in.steer, 0.6f);
  // The accelerate button still reads 0.7, so the full throttle can only come from the auto
  // acceleration flag.
  EXPECT_FLOAT_EQ(in.motor, 1.0f) << "auto acceleration";

  in = kit_input::FromTouch(b, MobileSteerType::TiltToSteer, -0.35f, false);
  // Both steer buttons are still held and would give 0.6. The tilt replaces them instead of being
  // added.
  EXPECT_FLOAT_EQ(in.steer, -0.35f);
}

TEST(KitDriverInputsFromKeysAndController, ClampTheAxesAndBrakeCutsTheThrottle) {
  // One signed vertical axis feeds two inputs: -0.6 gives motor 0 and brake 0.6. The steer of 1.7
  // and the handbrake of 2.0 are both cut to 1.
  KitDriverInputs k = kit_input::FromKeyboard(-0.6f, 1.7f, 2.0f, true, false);
  EXPECT_FLOAT_EQ(k.motor, 0.0f);
  EXPECT_FLOAT_EQ(k.brake, 0.6f);
  EXPECT_FLOAT_EQ(k.steer, 1.0f);
  EXPECT_FLOAT_EQ(k.handbrake, 1.0f);
  EXPECT_TRUE(k.nitro);

  // Auto acceleration and a brake pedal together: the brake wins when sent.
  k = kit_input::FromKeyboard(-0.6f, 0.0f, 0.0f, false, true);
  // Motor 1 and brake 0.6 stand side by side here, because the cut is made in ForSending and not
  // while the inputs are gathered.
  EXPECT_FLOAT_EQ(k.motor, 1.0f);
  EXPECT_FLOAT_EQ(kit_input::ForSending(k).motor, 0.0f);

  KitDriverInputs c = kit_input::FromController(0.8f, 0.3f, -2.0f, true, false, false);
  EXPECT_FLOAT_EQ(c.motor, 0.8f);
  EXPECT_FLOAT_EQ(c.brake, 0.3f);
  EXPECT_FLOAT_EQ(c.steer, -1.0f);
  EXPECT_FLOAT_EQ(c.handbrake, 1.0f);
  const KitDriverInputs sent = kit_input::ForSending(c);
  EXPECT_FLOAT_EQ(sent.motor, 0.0f) << "gas and brake together send no throttle";
  EXPECT_FLOAT_EQ(sent.brake, 0.3f);

  // With the brake at 0 the throttle of 0.8 passes through ForSending unchanged.
  c = kit_input::FromController(0.8f, 0.0f, 0.0f, false, true, false);
  EXPECT_FLOAT_EQ(kit_input::ForSending(c).motor, 0.8f);
  EXPECT_TRUE(c.nitro);
}
