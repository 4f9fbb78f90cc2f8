// The touch panel on a real car: the left-handed layout, the NOS buttons,
// the steering-method switch, auto acceleration, the wheel, the joystick,
// the tilt, and when the panel must not write.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_query.h"
#include "input_fixture.h"
#include "race/core/race_manager.h"
#include "vehicles/cameras/race_camera_builder.h"
#include "vehicles/input/race_keys.h"
#include "vehicles/input/vexa_ui_joystick.h"
#include "vehicles/input/vexa_ui_steering_wheel_controller.h"

namespace {

using engine::InputSimulator;

// Follows input from touches, tilt, keys and a game controller into the player car's input values,
// and checks which controls are visible for each steering method. A test usually stores its
// preferences, builds the on-screen controls with Panel(), adds the car with PlayerCar(), then
// simulates input and steps frames before it reads the result. Tests that loop over layouts or
// cases call TearDown() and RestartTest() by hand, so that each pass begins afresh. Values that
// last only while a finger is down are copied out through the callback given to Hold, since they
// are gone once it returns.
class TouchPanelTest : public InputTest {};

// Takes the parents into account: a button that is itself active still counts as hidden when the
// group above it is switched off.
bool Shown(const engine::GameObject* go) { return go->activeInHierarchy(); }
// The same test for a component; the reference must be set, as it is followed without a null
// check.
template <class T>
bool Shown(const engine::Ref<T>& ref) {
  return ref->gameObject()->activeInHierarchy();
}

TEST_F(TouchPanelTest, TheButtonOnTheLeftOfTheScreenSteersLeftInBothLayouts) {
  for (int leftHanded : {0, 1}) {
    SCOPED_TRACE(leftHanded ? "left-handed" : "right-handed");
    TearDown();
    RestartTest();
    // Stored before Panel() so that the layout is already chosen when the controls are built.
    engine::PlayerPrefs::SetInt("LEFT_HANDED", leftHanded);
    Panel();
    PlayerCar();
    // The two buttons are sorted by where they appear on the screen, not by their field names, so
    // the steering checks below hold for what the player sees in either layout.
    const engine::Vector2 a = CentreOf(panel->tempLeftBtn), b = CentreOf(panel->tempRightBtn);
    const engine::Vector2 leftOfScreen = a.x < b.x ? a : b;
    const engine::Vector2 rightOfScreen = a.x < b.x ? b : a;
    EXPECT_EQ(panel->controllerBtnsParent->transform()->localScale().x, leftHanded ? -1.0f : 1.0f);
    // Mirrored, the authored right button is the one on the left.
    EXPECT_EQ(panel->leftButton->gameObject()->name(), leftHanded ? "Right" : "Left");

    // Read while the finger is down; the bound of 0.9 instead of an exact 1 leaves room for a
    // steer that has not quite reached its end.
    float steer = 0.0f;
    Hold(leftOfScreen, 20, 1, [&] { steer = car->input.steerInput; });
    EXPECT_LT(steer, -0.9f);
    Hold(rightOfScreen, 20, 1, [&] { steer = car->input.steerInput; });
    EXPECT_GT(steer, 0.9f);
    // The gas sits on the other side from the steer buttons.
    EXPECT_EQ(CentreOf(panel->gasButton).x > 960.0f, leftHanded == 0);
  }
}

TEST_F(TouchPanelTest, HoldingTheGasMovesTheCarOnTouchScreensAndDesktopsAlike) {
  for (bool touchScreen : {true, false}) {
    SCOPED_TRACE(touchScreen ? "gas button" : "up arrow");
    TearDown();
    RestartTest();
    Panel(touchScreen);
    PlayerCar();
    const engine::Vector3 start = car->transform()->position();
    if (touchScreen) {
      InputSimulator::TouchBegin(1, CentreOf(panel->gasButton));
    } else {
      InputSimulator::KeyDown(engine::KeyCode::UpArrow);
    }
    Frames(150);
    EXPECT_GT(car->speed, 25.0f);
    // The start point is expressed in the car's own frame, where a negative z lies behind it. A
    // result between -5 and -100 therefore means the car moved ahead by a plausible distance;
    // reversing would give a positive z.
    EXPECT_GT(car->transform()->InverseTransformPoint(start).z, -100.0f);
    EXPECT_LT(car->transform()->InverseTransformPoint(start).z, -5.0f) << "it drove forward";
  }
}

TEST_F(TouchPanelTest, TheNosButtonsShowOnlyForAVehicleWithNitrousAndBoostIsStillWritten) {
  Panel();
  PlayerCar();
  VexaCarTuning noNitrous = car->tuning();
  noNitrous.useNOS = false;
  car->SetTuning(noNitrous);
  // A value the panel would not leave alone: finding 1 two frames later proves that it was
  // overwritten, even though the vehicle has no nitrous.
  car->input.boostInput = 2.0f;
  Frames(2);
  EXPECT_FALSE(Shown(panel->NOSButton));
  EXPECT_FALSE(Shown(panel->NOSButtonSteeringWheel));
  EXPECT_FLOAT_EQ(car->input.boostInput, 1.0f) << "no NOS button held writes 1";

  VexaCarTuning nitrous = car->tuning();
  nitrous.useNOS = true;
  car->SetTuning(nitrous);
  Frames(2);
  EXPECT_TRUE(Shown(panel->NOSButton));
  EXPECT_FALSE(Shown(panel->NOSButtonSteeringWheel));
  // Starts at the unboosted value, so 2.5 can only have come from the callback during the press.
  float boost = 1.0f;
  Hold(CentreOf(panel->NOSButton), 30, 1, [&] { boost = car->input.boostInput; });
  EXPECT_FLOAT_EQ(boost, 2.5f);

  // The steering wheel layout has a NOS button of its own, so the two must swap while the tuning
  // stays the same.
  panel->SetMobileController(static_cast<int>(MobileController::SteeringWheel));
  Frames(1);
  EXPECT_FALSE(Shown(panel->NOSButton));
  EXPECT_TRUE(Shown(panel->NOSButtonSteeringWheel));
}

TEST_F(TouchPanelTest, TheSwitchButtonCyclesTheSteeringMethodsAndShowsTheNextOnesIcon) {
  Panel();
  // Three separate objects, because the icon is compared by pointer: contents do not matter, only
  // which sprite is assigned.
  auto steering = std::make_shared<engine::Sprite>(), tilt = std::make_shared<engine::Sprite>(),
       touch = std::make_shared<engine::Sprite>();
  panel->steeringSelectSprite = steering;
  panel->tiltSelectSprite = tilt;
  panel->touchSelectSprite = touch;
  PlayerCar();
  const engine::Image* icon = panel->controlsSwitchBtn->GetComponent<engine::Image>();
  const engine::Vector2 brakeAtStart = CentreOf(panel->brakeButton);
  // The icon announces the method a tap would lead to, so touch steering starts out with the
  // wheel's sprite.
  EXPECT_EQ(icon->sprite, steering);

  struct Step {
    MobileController method;
    engine::SpritePtr icon;
    bool wheel, leftRight;
  };
  // Each row is the state after one more tap: the method now active, the icon of the one after it,
  // and whether the wheel and the left and right buttons show. The third row is back at the
  // starting method, which closes the cycle.
  const Step steps[] = {{MobileController::SteeringWheel, tilt, true, false},
                        {MobileController::Gyro, touch, false, false},
                        {MobileController::TouchScreen, steering, false, true}};
  for (const Step& s : steps) {
    ASSERT_TRUE(engine::UiQuery::Tap(panel->controlsSwitchBtn.Get()));
    Frames(3);
    EXPECT_EQ(Vexa_Settings::Instance().mobileController, s.method);
    EXPECT_EQ(icon->sprite, s.icon);
    EXPECT_EQ(Shown(panel->steeringWheel), s.wheel);
    EXPECT_EQ(Shown(panel->leftButton), s.leftRight);
    EXPECT_EQ(Shown(panel->rightButton), s.leftRight);
    const engine::Vector2 brake = CentreOf(panel->brakeButton);
    // With tilt the left button is hidden but still has a position, which the brake borrows. The
    // row after it checks that the brake returns to where it began.
    if (s.method == MobileController::Gyro) {
      EXPECT_EQ(brake, CentreOf(panel->leftButton)) << "the brake takes the left button's place";
    } else {
      EXPECT_EQ(brake, brakeAtStart);
    }
  }
}

TEST_F(TouchPanelTest, TiltSteersInGyroModeOnlyScaledByTheSensitivity) {
  engine::PlayerPrefs::SetString("MobileControlType", "Tilt");
  Panel();
  PlayerCar();
  EXPECT_EQ(Vexa_Settings::Instance().mobileController, MobileController::Gyro);
  // A sideways tilt of 0.3 is expected as a steer of 0.6, so the factor in effect here is 2.
  InputSimulator::SetAcceleration({0.3f, 0.0f, -0.95f});
  Frames(2);
  EXPECT_FLOAT_EQ(car->input.steerInput, 0.6f);
  // The simulated tilt stays at 0.3, so a steer of 0 shows that it is ignored and not merely
  // absent.
  panel->SetMobileController(0);
  Frames(2);
  EXPECT_FLOAT_EQ(car->input.steerInput, 0.0f) << "the touch buttons ignore the tilt";
}

TEST_F(TouchPanelTest, AutoAccelerationNeedsExactlyTrue) {
  struct Case {
    const char* stored;
    bool touchScreen;
    float gas;
  };
  // No button or key is pressed in any case, so a gas of 1 can come only from the stored
  // preference. The comparison is case-sensitive: "True" works with and without a touch screen,
  // "true" does not.
  const Case cases[] = {
      {"True", true, 1.0f}, {"True", false, 1.0f}, {"true", true, 0.0f}, {"", false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.stored + (c.touchScreen ? "' touch" : "' desktop"));
    TearDown();
    RestartTest();
    engine::PlayerPrefs::SetString("AutoAcceleration", c.stored);
    Panel(c.touchScreen);
    PlayerCar();
    Frames(2);
    EXPECT_FLOAT_EQ(car->input.gasInput, c.gas);
  }
}

TEST_F(TouchPanelTest, OnADesktopThePanelHidesAndTheKeyboardBranchDrives) {
  Panel(false);
  PlayerCar();
  EXPECT_EQ(Vexa_Settings::Instance().controllerType, ControllerType::Keyboard);
  EXPECT_FALSE(panel->drivesVehicle());
  EXPECT_FALSE(Shown(panel->controllerBtnsParent.Get()));
  EXPECT_FALSE(Shown(panel->controlsSwitchBtn.Get()));

  InputSimulator::KeyDown(engine::KeyCode::UpArrow);
  InputSimulator::KeyDown(engine::KeyCode::D);
  Frames(30);
  EXPECT_FLOAT_EQ(car->input.gasInput, 1.0f);
  EXPECT_FLOAT_EQ(car->input.brakeInput, 0.0f);
  EXPECT_GT(car->input.steerInput, 0.9f);
  // Both keys are let go before S goes down, otherwise the up arrow would oppose it on the
  // vertical axis.
  InputSimulator::KeyUp(engine::KeyCode::UpArrow);
  InputSimulator::KeyUp(engine::KeyCode::D);
  InputSimulator::KeyDown(engine::KeyCode::S);
  Frames(30);
  // One key feeds two values: the axis reaches the gas unclamped as -1, while the brake gets 1.
  // Code that reads the gas on this path has to expect negative numbers.
  EXPECT_FLOAT_EQ(car->input.gasInput, -1.0f) << "the raw vertical axis";
  EXPECT_FLOAT_EQ(car->input.brakeInput, 1.0f);
  InputSimulator::KeyUp(engine::KeyCode::S);
  InputSimulator::KeyDown(engine::KeyCode::F);
  InputSimulator::KeyDown(engine::KeyCode::Space);
  Frames(2);
  EXPECT_FLOAT_EQ(car->input.boostInput, 2.5f);
  EXPECT_FLOAT_EQ(car->input.handbrakeInput, 1.0f);
}

TEST_F(TouchPanelTest, OnADesktopAGameControllerDrivesThroughTheSameAxes) {
  Panel(false);
  PlayerCar();
  InputSimulator::GamepadConnect(true);
  InputSimulator::GamepadAxis(engine::GamepadAxis::RightTrigger, 1.0f);
  InputSimulator::GamepadAxis(engine::GamepadAxis::LeftX, -1.0f);
  Frames(5);
  // Bounds instead of exact values, though trigger and stick are pushed to their ends.
  EXPECT_GT(car->input.gasInput, 0.9f);
  EXPECT_LT(car->input.steerInput, -0.9f);
}

// The panel itself reads no keys; with the race's keys beside it Escape and
// the controller's Start toggle the pause exactly once each.
TEST_F(TouchPanelTest, OnADesktopEscapeAndTheControllersStartPauseAndResumeTheRace) {
  Panel(false);
  scene().CreateGameObject("Race Keys")->AddComponent<RaceKeys>();
  engine::GameObject* raceObject = scene().CreateGameObject("Race Manager");
  raceObject->SetActive(false);
  auto* race = raceObject->AddComponent<RaceManager>();
  raceObject->SetActive(true);
  Frames(1);
  // Set by hand, since no race is run here and the toggle is tested from the racing state.
  race->raceState = RaceState::Racing;
  InputSimulator::KeyTap(engine::KeyCode::Escape);
  Frames(1);
  EXPECT_EQ(race->raceState, RaceState::Paused);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  // A frame between the two presses keeps the Escape tap and the Start button apart, so each must
  // toggle by itself. Start also has to be noticed while the time scale is 0.
  Frames(1);
  InputSimulator::GamepadConnect(true);
  InputSimulator::GamepadButton(engine::GamepadButton::Start, true);
  Frames(1);
  InputSimulator::GamepadButton(engine::GamepadButton::Start, false);
  EXPECT_EQ(race->raceState, RaceState::Racing);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(TouchPanelTest, NothingIsWrittenIntoAVehicleDrivenByOthersOrHeldByTheRace) {
  Panel();
  PlayerCar();
  car->externalController = true;  // a computer driver
  // Neither 0 nor 1, the values a released or pressed gas button would give, so a single write by
  // the panel would show.
  car->input.gasInput = 0.3f;
  Hold(CentreOf(panel->gasButton), 20);
  EXPECT_FLOAT_EQ(car->input.gasInput, 0.3f);

  car->externalController = false;
  car->canControl = false;  // on the grid: the vehicle holds itself
  Hold(CentreOf(panel->gasButton), 20);
  EXPECT_FLOAT_EQ(car->input.gasInput, 0.0f);
  EXPECT_FLOAT_EQ(car->input.handbrakeInput, 1.0f);

  // The same press now works, which proves that the earlier checks did not pass just because the
  // touch missed the button.
  car->canControl = true;
  float gas = 0.0f;
  Hold(CentreOf(panel->gasButton), 20, 1, [&] { gas = car->input.gasInput; });
  EXPECT_FLOAT_EQ(gas, 1.0f);
}

TEST_F(TouchPanelTest, TheOnScreenWheelTurnsWithTheFingerAndReturnsWhenLetGo) {
  Panel();
  PlayerCar();
  panel->SetMobileController(static_cast<int>(MobileController::SteeringWheel));
  Frames(2);
  const engine::Vector2 centre = CentreOf(panel->steeringWheel->gameObject());
  // The finger lands straight above the centre, at the point the loop's angle of 0 stands for.
  InputSimulator::TouchBegin(1, centre + engine::Vector2(0.0f, 150.0f));
  Frames(1);
  for (int i = 1; i <= 9; ++i) {  // a quarter turn clockwise, round the rim
    const float a = engine::Mathf::Deg2Rad * 10.0f * static_cast<float>(i);
    // Sine for x and cosine for y make the angle run clockwise from the top: at i = 9 it is 90
    // degrees and the finger is at (150, 0), right of the centre.
    InputSimulator::TouchMove(1, centre + 150.0f * engine::Vector2(std::sin(a), std::cos(a)));
    Frames(1);
  }
  const Vexa_UISteeringWheelController& wheel = *panel->steeringWheel;
  EXPECT_NEAR(wheel.steeringWheelAngle, 90.0f, 1.0f);
  // A quarter turn gives about a third of full steer.
  EXPECT_NEAR(car->input.steerInput, 0.33f, 0.011f);
  // Angles are read from 0 to 360, so a clockwise turn of 90 about z appears as 270.
  EXPECT_NEAR(panel->steeringWheel->transform()->localEulerAngles().z, 270.0f, 1.0f)
      << "picture turned clockwise";

  InputSimulator::TouchEnd(1);
  // Two frames take 90 down to 50. Three more would pass 30 and 10 and end at -10, so the exact 0
  // below also shows that the return stops at the centre.
  Frames(2);
  EXPECT_NEAR(wheel.steeringWheelAngle, 50.0f, 1.0f) << "20 degrees a frame back";
  Frames(3);
  EXPECT_EQ(wheel.steeringWheelAngle, 0.0f);
  EXPECT_EQ(car->input.steerInput, 0.0f);
}

TEST_F(TouchPanelTest, SwitchingAwayFromATurnedWheelLeavesNoSteerBehind) {
  Panel();
  PlayerCar();
  panel->SetMobileController(static_cast<int>(MobileController::SteeringWheel));
  Frames(2);
  const engine::Vector2 centre = CentreOf(panel->steeringWheel->gameObject());
  InputSimulator::TouchBegin(1, centre + engine::Vector2(0.0f, 150.0f));
  Frames(1);
  // The finger stays down from here on, so the reset after the switch cannot depend on it being
  // lifted.
  InputSimulator::TouchMove(1, centre + engine::Vector2(150.0f, 0.0f));
  Frames(1);
  // Without a real steer at this point the final check for 0 would prove nothing.
  ASSERT_GT(car->input.steerInput, 0.3f);
  panel->SetMobileController(static_cast<int>(MobileController::TouchScreen));
  Frames(2);
  EXPECT_EQ(car->input.steerInput, 0.0f);
}

TEST_F(TouchPanelTest, TheJoystickSteersByTheFingersOffsetOverHalfItsWidth) {
  Panel();
  PlayerCar();
  panel->SetMobileController(static_cast<int>(MobileController::Joystick));
  Frames(2);
  const Vexa_UIJoystick& stick = *panel->joystick;
  const engine::Vector2 centre = CentreOf(stick.gameObject());
  float steer = 0.0f;
  // Only the sideways part counts: 80 gives 0.5, which fits a half width of 160, and the 40
  // upwards changes nothing.
  Hold(centre + engine::Vector2(80.0f, 40.0f), 3, 1, [&] { steer = car->input.steerInput; });
  EXPECT_FLOAT_EQ(steer, 0.5f);
  EXPECT_EQ(stick.inputVector, engine::Vector2(0.0f));
  EXPECT_EQ(stick.handle->anchoredPosition, engine::Vector2(0.0f)) << "the handle went back";
}

TEST_F(TouchPanelTest, DraggingTheEmptyScreenOrbitsTheActiveCamera) {
  Panel();
  Vexa_Camera* rig = BuildVexaCameraRig(scene());
  PlayerCar();
  // The drag goes to whichever camera is active, so the orbit below is meaningful only if that is
  // this rig.
  ASSERT_EQ(Vexa_Camera::activePlayerCamera.Get(), rig);
  InputSimulator::TouchBegin(2, {960.0f, 700.0f});
  Frames(1);
  // The finger moves 100 along x and not at all along y, hence the 100 in the expected orbit.
  InputSimulator::TouchMove(2, {1060.0f, 700.0f});
  Frames(1);
  EXPECT_FLOAT_EQ(rig->orbitX, 100.0f * rig->orbitXSpeed * 0.02f);
  InputSimulator::TouchEnd(2);
  Frames(1);
}

}  // namespace
