/*
 * Feeds simulated keys, controller, mouse and tilt into Input, steps the frame loop and reads axes
 * and buttons by name. Device events take effect at the next frame, so a Frames() call stands
 * between the event and the check. Clearing a scripted axis and setting or clearing the tilt are
 * read back without one. Key axes are smoothed over time, while GetAxisRaw shows the target at
 * once.
 */
#include <cmath>

#include "engine/core/log.h"
#include "input_fixture.h"

using namespace engine;

// Keys ramp by sensitivity (3/s) and fall by gravity (3/s): 0.06 per 20 ms frame.
TEST_F(InputTest, HorizontalRampsUpWhileHeldAndFallsBackWhenReleased) {
  InputSimulator::KeyDown(KeyCode::RightArrow);
  const float expectedUp[] = {0.06f, 0.12f, 0.18f};
  for (float e : expectedUp) {
    Frames();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), e, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  }
  // 20 more frames would add 1.2 to the 0.18 reached so far.
  Frames(20);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "clamped at 1";
  InputSimulator::KeyUp(KeyCode::RightArrow);
  Frames();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.94f, 1e-4f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  // Falling by 0.06 a frame, 0.94 is used up after 16 frames; the value then rests at exactly 0
  // and doesn't swing below it.
  Frames(20);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, SnapJumpsThroughZeroWhenTheOppositeKeyIsPressed) {
  InputSimulator::KeyDown(KeyCode::D);
  Frames(30);
  ASSERT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  InputSimulator::KeyUp(KeyCode::D);
  InputSimulator::KeyDown(KeyCode::A);
  Frames();
  // Without the snap the axis would fall from 1 to 0.94. With it the value drops to 0 first and
  // then takes one step of 0.06 the other way.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-4f);
}

TEST_F(InputTest, OppositeKeysTogetherCancel) {
  InputSimulator::KeyDown(KeyCode::W);
  InputSimulator::KeyDown(KeyCode::S);
  Frames(5);
  // The two keys pull by +1 and -1, so the target itself is 0.
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, SmoothingFollowsRealTimeNotTheTimeScale) {
  Time::timeScale = 0.0f;
  InputSimulator::KeyDown(KeyCode::UpArrow);
  Frames(1, 0.1f);
  // 0.1 s at 3 per second gives 0.3, though game time stands still.
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-4f);
}

TEST_F(InputTest, ControllerSticksAndTriggersDriveTheNamedAxes) {
  InputSimulator::GamepadConnect(true);
  Frames();
  ASSERT_EQ(Input::connectedGamepads(), 1);
  // A row pushes one controller axis and names the input axis to read. Stick value 0.595 gives
  // (0.595 - 0.19) / 0.81 = 0.5, and 0.1 lies inside the dead zone. The triggers drive "Vertical"
  // in opposite directions.
  struct Case {
    GamepadAxis axis;
    float value;
    const char* name;
    float expected;
  };
  // Sticks have a 0.19 dead zone stretched back to 0..1; triggers 0.05.
  const Case cases[] = {
      {GamepadAxis::LeftX, 0.1f, "Horizontal", 0.0f},
      {GamepadAxis::LeftX, 0.595f, "Horizontal", 0.5f},
      {GamepadAxis::LeftX, -1.0f, "Horizontal", -1.0f},
      {GamepadAxis::LeftX, -1.0f, "LeftAnalogHorizontal", -1.0f},
      {GamepadAxis::LeftY, 1.0f, "Vertical", 1.0f},
      {GamepadAxis::RightTrigger, 1.0f, "Vertical", 1.0f},
      {GamepadAxis::RightTrigger, 1.0f, "RT", 1.0f},
      {GamepadAxis::LeftTrigger, 1.0f, "Vertical", -1.0f},
      {GamepadAxis::LeftTrigger, 1.0f, "Triggers", -1.0f},
      {GamepadAxis::RightX, 0.5f, "RightAnalogHorizontal", (0.5f - 0.19f) / 0.81f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputSimulator::GamepadAxis(c.axis, c.value);
    Frames();
    EXPECT_NEAR(Input::GetAxis(c.name), c.expected, 1e-4f);
    // Raw and smoothed values agree after a single frame: controller input isn't ramped as keys
    // are.
    EXPECT_NEAR(Input::GetAxisRaw(c.name), c.expected, 1e-4f);
    // Back to rest before the next row, as several rows share "Horizontal" or "Vertical" and a
    // leftover value would mix in.
    InputSimulator::GamepadAxis(c.axis, 0.0f);
    Frames();
    EXPECT_EQ(Input::GetAxis(c.name), 0.0f);
  }
}

TEST_F(InputTest, ControllerButtonsByNameAndNumberAndHotUnplug) {
  InputSimulator::GamepadConnect(true);
  InputSimulator::GamepadButton(GamepadButton::B, true);
  Frames();
  EXPECT_TRUE(Input::GetButtonDown("B"));
  EXPECT_TRUE(Input::GetButton("B"));
  // Number 1 is the same button as "B".
  EXPECT_TRUE(Input::GetJoystickButton(1));
  EXPECT_FALSE(Input::GetButton("A"));
  Frames();
  EXPECT_FALSE(Input::GetButtonDown("B"));
  EXPECT_TRUE(Input::GetButton("B"));
  // Unplugging releases what it held.
  InputSimulator::GamepadConnect(false);
  Frames();
  EXPECT_EQ(Input::connectedGamepads(), 0);
  EXPECT_FALSE(Input::GetButton("B"));
  // Unplugging counts as a release, so code waiting for the button to come up still gets its
  // signal.
  EXPECT_TRUE(Input::GetButtonUp("B"));
}

TEST_F(InputTest, KeyboardButtonsRespondByName) {
  InputSimulator::KeyDown(KeyCode::Space);
  Frames();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_EQ(Input::GetAxis("Jump"), 1.0f) << "buttons do not ramp";
}

TEST_F(InputTest, ScriptedAxisOverridesUntilCleared) {
  InputSimulator::SetAxis("Horizontal", -0.4f);
  Frames();
  // The scripted value is taken exactly, with no ramp towards it.
  EXPECT_EQ(Input::GetAxis("Horizontal"), -0.4f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -0.4f);
  InputSimulator::ClearAxis("Horizontal");
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, CustomAxisReplacesByNameAndUnknownAxisReadsZero) {
  InputAxis throttle;
  throttle.name = "Throttle";
  throttle.sources = {AxisSource::Keys(KeyCode::T, KeyCode::G)};
  throttle.sensitivity = 10.0f;
  Input::SetAxisDefinition(throttle);
  InputSimulator::KeyDown(KeyCode::T);
  Frames();
  // One frame of 0.02 s at 10 per second.
  EXPECT_NEAR(Input::GetAxis("Throttle"), 0.2f, 1e-4f);

  LogCapture log;
  EXPECT_EQ(Input::GetAxis("Thrust"), 0.0f);
  EXPECT_TRUE(log.Contains("'Thrust'"));
}

TEST_F(InputTest, MouseAxesFollowMotionInPixels) {
  // Sets a known starting point, so the next move is exactly 30 right and 10 down.
  InputSimulator::MouseMove({100.0f, 100.0f});
  Frames();
  InputSimulator::MouseMove({130.0f, 90.0f});
  Frames();
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.0f, 1e-4f) << "0.1 per pixel, clamped";
  // -10 pixels times 0.1 is just -1, while 30 pixels would give 3 and is cut to 1.
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-4f);
  EXPECT_EQ(Input::mouseDelta(), Vector2(30.0f, -10.0f));
  Frames();
  // Motion belongs to the frame it came in; a still mouse reads 0.
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, TiltComesFromTheSensorOrStandsInFromHorizontal) {
  Frames();
  EXPECT_FALSE(Input::hasAccelerometer());
  EXPECT_NEAR(Input::acceleration().x, 0.0f, 1e-6f);
  EXPECT_NEAR(Input::acceleration().z, -1.0f, 1e-6f);
  InputSimulator::KeyDown(KeyCode::RightArrow);
  Frames(30);
  // 30 frames bring "Horizontal" to 1, which stands for a tilt of 0.5.
  EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-5f);
  InputSimulator::SetAcceleration({-0.3f, 0.1f, -0.9f});
  EXPECT_EQ(Input::acceleration(), Vector3(-0.3f, 0.1f, -0.9f));
  InputSimulator::ClearAcceleration();
  EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-5f);
}
