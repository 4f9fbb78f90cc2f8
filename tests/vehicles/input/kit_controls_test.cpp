// The race kit's player controls on their own (the kit's car and motorbike
// controllers come later): a stand-in vehicle records what PlayerControl
// hands it from the keyboard, a game controller or the touch buttons.
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_query.h"
#include "input_fixture.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "vehicles/cameras/player_camera.h"
#include "vehicles/input/input_manager.h"
#include "vehicles/input/mobile_control_manager.h"
#include "vehicles/input/player_control.h"
#include "vehicles/input/race_pause.h"
#include "vehicles/input/ui_button.h"

namespace {

using engine::InputSimulator;
using engine::KeyCode;

// Stands in for Car_Controller / Motorbike_Controller: keeps the last inputs.
class RecordingKitVehicle final : public engine::Behaviour, public KitDrivenVehicle {
  // The engine's component macro, placed first in the class body. The access level after it is set
  // explicitly, so whatever the macro expands to can't decide whether the members below are
  // reachable.
  ENGINE_COMPONENT(RecordingKitVehicle)
 public:
  // Keeps a full copy of the inputs and counts the call. The count lets a test tell "nothing was
  // sent" from "zeros were sent", which the values alone can't show.
  void ApplyDriverInputs(const KitDriverInputs& in) override {
    last = in;
    ++applied;
  }
  // Holds the values of the latest call and is never reset, so after the control goes quiet it
  // still shows the old inputs.
  KitDriverInputs last;
  int applied = 0;
};

// Tests build their scene from these helpers in a fixed order: the input manager, then any race
// and mobile controls, then the vehicle, and only then frames. KitCar fills the three pointers at
// the end, so they stay null in a test until it has been called.
class KitControlsTest : public InputTest {
 protected:
  void TearDown() override {
    // The hook is static and outlives the test. One test stores a lambda that captures a local
    // counter by reference, so a hook left behind would point at a dead variable in the next test.
    RacePause::pauseResume = {};
    InputTest::TearDown();
  }
  InputManager* Manager() {
    return scene().CreateGameObject("Input Manager")->AddComponent<InputManager>();
  }
  // The kit vehicle tagged "Player" with its PlayerControl of `type`.
  PlayerControl* KitCar(PlayerInputType type) {
    kitCar = scene().CreateGameObject("Kit Car");
    kitCar->SetTag("Player");
    // The object sleeps while its components are added and the input type is chosen, so the
    // control first runs with the requested type and with the vehicle already beside it.
    kitCar->SetActive(false);
    vehicle = kitCar->AddComponent<RecordingKitVehicle>();
    control = kitCar->AddComponent<PlayerControl>();
    control->inputType = type;
    kitCar->SetActive(true);
    return control;
  }
  // The mobile controls: a touch panel and a tilt panel, each with the
  // buttons of `actions`, under the manager's canvas.
  MobileControlManager* MobileControls(std::initializer_list<ButtonAction> actions) {
    engine::GameObject* root = scene().CreateGameObject("Mobile Controls");
    // Kept inactive until both panels, their buttons and the two panel pointers exist, so the
    // manager doesn't wake up to a half-built tree.
    root->SetActive(false);
    root->AddComponent<engine::Canvas>()->referenceResolution = {1920.0f, 1080.0f};
    auto* m = root->AddComponent<MobileControlManager>();
    // The offset runs on across both panels instead of starting again, so no button of one panel
    // lies over a button of the other. With five actions the touch buttons sit at 150 to 590 and
    // the tilt buttons at 700 to 1140; a width of 100 and a step of 110 leave gaps of 10.
    float x = 150.0f;
    for (const char* name : {"Touch Panel", "Tilt Panel"}) {
      engine::GameObject* p = scene().CreateGameObject(name, root->transform());
      p->AddComponent<engine::RectTransform>()->StretchToParent();
      for (ButtonAction a : actions) {
        // The name joins the panel's name and the action's number, such as "Touch Panel 0" for an
        // action of value 0. Button() builds the same text to find it, so the two must change
        // together.
        engine::GameObject* b = scene().CreateGameObject(
            std::string(name) + " " + std::to_string(int(a)), p->transform());
        auto* rect = b->AddComponent<engine::RectTransform>();
        // Anchoring to the lower left corner makes the position below count from that corner of
        // the panel, which itself fills the canvas.
        rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
        rect->anchoredPosition = {x, 200.0f};
        rect->sizeDelta = {100.0f, 100.0f};
        x += 110.0f;
        b->AddComponent<engine::Image>();
        b->AddComponent<UIButton>()->buttonAction = a;
      }
    }
    m->touchPanel = root->transform()->Find("Touch Panel")->gameObject();
    m->tiltPanel = root->transform()->Find("Tilt Panel")->gameObject();
    root->SetActive(true);
    return m;
  }
  // The panel and action must be among those MobileControls was given, as the found object is used
  // straight away.
  UIButton* Button(const char* panelName, ButtonAction a) {
    return engine::GameObject::Find(std::string(panelName) + " " + std::to_string(int(a)))
        ->GetComponent<UIButton>();
  }
  // A race under way, for pause and respawn.
  RaceManager* Race() {
    auto* race = scene().CreateGameObject("Race Manager")->AddComponent<RaceManager>();
    // The frame runs before the state is set by hand, so the manager's own first frame can't
    // overwrite Racing.
    Frames(1);
    race->raceState = RaceState::Racing;
    race->raceStarted = true;
    return race;
  }

  // These are plain pointers to objects of the scene; the fixture doesn't own or delete them.
  // Calling KitCar again overwrites them.
  engine::GameObject* kitCar = nullptr;
  RecordingKitVehicle* vehicle = nullptr;
  PlayerControl* control = nullptr;
};

TEST_F(KitControlsTest, WithoutAnInputManagerThePlayersControlSaysSoAndSwitchesOff) {
  // The capture has to exist before the frames run, or the message would be logged before anyone
  // listens.
  engine::LogCapture log;
  KitCar(PlayerInputType::Desktop);
  Frames(2);
  EXPECT_TRUE(
      log.Contains("No Input Manager Found! Please Create an Input Manager by going to "
                   "Window/Vantorkit/RaceComponents"));
  EXPECT_FALSE(control->enabled());
  // No call at all is expected, not a call with zero inputs.
  EXPECT_EQ(vehicle->applied, 0);
}

TEST_F(KitControlsTest, TheKeyboardDrivesBrakesSteersAndFiresTheNitro) {
  Manager();
  KitCar(PlayerInputType::Desktop);
  InputSimulator::KeyDown(KeyCode::UpArrow);
  InputSimulator::KeyDown(KeyCode::LeftArrow);
  InputSimulator::KeyDown(KeyCode::LeftShift);
  // Thirty frames of 0.02 s give 0.6 s, room for inputs that build up over time to reach the full
  // values checked below.
  Frames(30);
  EXPECT_FLOAT_EQ(vehicle->last.motor, 1.0f);
  EXPECT_FLOAT_EQ(vehicle->last.steer, -1.0f);
  EXPECT_TRUE(vehicle->last.nitro);
  // The gas key goes up before the brake key goes down, so the zero motor value below comes after
  // a real release. The steering and nitro keys stay held.
  InputSimulator::KeyUp(KeyCode::UpArrow);
  InputSimulator::KeyDown(KeyCode::DownArrow);
  InputSimulator::KeyDown(KeyCode::Space);
  Frames(30);
  EXPECT_FLOAT_EQ(vehicle->last.motor, 0.0f);
  EXPECT_FLOAT_EQ(vehicle->last.brake, 1.0f);
  EXPECT_FLOAT_EQ(vehicle->last.handbrake, 1.0f);
}

TEST_F(KitControlsTest, TheDeviceFollowsWhatThePlayerTouchesLast) {
  engine::LogCapture log;
  InputManager* input = Manager();
  KitCar(PlayerInputType::Desktop);
  Frames(1);
  InputSimulator::GamepadConnect(true);
  InputSimulator::GamepadAxis(engine::GamepadAxis::RightTrigger, 0.8f);
  InputSimulator::GamepadAxis(engine::GamepadAxis::LeftTrigger, 0.0f);
  Frames(2);
  EXPECT_EQ(input->inputDevice, InputDevice::XboxController);
  // Two frames have passed with the controller in use, so a count of one shows that the switch is
  // logged once and not on every frame.
  EXPECT_EQ(log.Count("Switched to Controller input"), 1);
  // The loose bound proves that the trigger drives at all; the next line then pins the value to
  // the engine's own axis. Without the bound, two zeros would pass as equal.
  EXPECT_GT(vehicle->last.motor, 0.7f);
  EXPECT_FLOAT_EQ(vehicle->last.motor, engine::Input::GetAxis("RT"));

  // A key while the controller rests: back to the keyboard.
  InputSimulator::GamepadAxis(engine::GamepadAxis::RightTrigger, 0.0f);
  // The trigger gets a frame at rest before the key is tapped, so the controller isn't still
  // active in the frame that sees the key.
  Frames(1);
  InputSimulator::KeyTap(KeyCode::W);
  Frames(2);
  EXPECT_EQ(input->inputDevice, InputDevice::Keyboard);
  EXPECT_EQ(log.Count("Switched to Keyboard input"), 1);
}

TEST_F(KitControlsTest, TheControllersRespawnButtonRespawnsEveryFrameTheKeyboardsOncePerPress) {
  Manager();
  RaceManager* race = Race();
  KitCar(PlayerInputType::Desktop);
  engine::GameObject* node = scene().CreateGameObject("Node");
  // About 70.7 units from the origin, far outside the 0.5 used below to recognise a respawn.
  node->transform()->SetPosition({50.0f, 0.0f, 50.0f});
  auto* stats = kitCar->AddComponent<Statistics>();
  // The new component gets its first frame before the node is set, so its start-up can't replace
  // the value.
  Frames(1);
  stats->lastPassedNode = node;
  ASSERT_TRUE(race);

  // Each frame the car is moved off; a respawn puts it back on the node.
  auto respawnsOver = [&](int frames) {
    int count = 0;
    for (int i = 0; i < frames; ++i) {
      // The car is moved away before each frame, so finding it at the node afterwards means that
      // this very frame respawned it. One respawn can't be counted twice.
      kitCar->transform()->SetPosition({0.0f, 0.0f, 0.0f});
      Frames(1);
      if (engine::Vec3::Distance(kitCar->transform()->position(), node->transform()->position()) <
          0.5f)
        ++count;
    }
    return count;
  };
  InputSimulator::KeyDown(KeyCode::Return);
  // The key stays down for all five frames, yet only the press itself counts.
  EXPECT_EQ(respawnsOver(5), 1);
  InputSimulator::KeyUp(KeyCode::Return);
  // A frame with the key up separates the two halves, so the keyboard can't add to the
  // controller's count.
  Frames(1);

  InputSimulator::GamepadConnect(true);
  InputSimulator::GamepadButton(engine::GamepadButton::Y, true);
  // This uncounted frame lets the device change to the controller first, so that all five counted
  // frames can respawn.
  Frames(1);
  EXPECT_EQ(respawnsOver(5), 5);
}

TEST_F(KitControlsTest, ThePauseKeyPausesAndResumes) {
  Manager();
  RaceManager* race = Race();
  KitCar(PlayerInputType::Desktop);
  Frames(1);
  InputSimulator::KeyTap(KeyCode::Escape);
  Frames(1);
  EXPECT_EQ(race->raceState, RaceState::Paused);
  // A frame between the taps makes the second one a new press.
  Frames(1);
  InputSimulator::KeyTap(KeyCode::Escape);
  Frames(1);
  EXPECT_EQ(race->raceState, RaceState::Racing);
}

TEST_F(KitControlsTest, TheMobileControlsStoreTouchWhenUnsetAndShowThePanelOfTheStoredType) {
  // The default written later proves something only if the store starts empty, which the fresh
  // store of each test provides.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("MobileControlType"));
  Manager();
  MobileControlManager* m = MobileControls({ButtonAction::Accelerate});
  // No frame has run yet: activating the controls is enough to write the default.
  EXPECT_EQ(engine::PlayerPrefs::GetString("MobileControlType"), "Touch");
  KitCar(PlayerInputType::Mobile);
  Frames(1);
  EXPECT_TRUE(m->touchPanel->activeSelf());
  EXPECT_FALSE(m->tiltPanel->activeSelf());
  EXPECT_EQ(control->mobileSteerType, MobileSteerType::TouchSteer);

  engine::PlayerPrefs::SetString("MobileControlType", "Tilt");
  // No frame runs between the stored text and the checks, so this call alone must read the
  // setting, swap the panels and set the control's steering type.
  m->UpdateControls(control);
  EXPECT_FALSE(m->touchPanel->activeSelf());
  EXPECT_TRUE(m->tiltPanel->activeSelf());
  EXPECT_EQ(control->mobileSteerType, MobileSteerType::TiltToSteer);
  InputSimulator::SetAcceleration({-0.4f, 0.0f, -0.9f});
  // A single frame is enough, as the tilt's x value reaches the steering unchanged, without a
  // ramp.
  Frames(1);
  EXPECT_FLOAT_EQ(vehicle->last.steer, -0.4f);

  engine::PlayerPrefs::SetString("MobileControlType", "tilt");
  m->UpdateControls(control);
  EXPECT_TRUE(m->tiltPanel->activeSelf()) << "an unknown text changes nothing";
}

TEST_F(KitControlsTest, TouchButtonsDriveAndGasWithBrakeSendsNoThrottle) {
  InputManager* input = Manager();
  MobileControls({ButtonAction::Accelerate, ButtonAction::Brake, ButtonAction::SteerLeft,
                  ButtonAction::SteerRight, ButtonAction::Nitro});
  KitCar(PlayerInputType::Mobile);
  Frames(1);
  UIButton* gas = Button("Touch Panel", ButtonAction::Accelerate);
  EXPECT_EQ(input->mobileInput.accelerate.Get(), gas) << "the shown panel's button";

  // Separate finger numbers let the gas, steering and nitro buttons be held together.
  InputSimulator::TouchBegin(1, CentreOf(gas->gameObject()));
  InputSimulator::TouchBegin(
      2, CentreOf(Button("Touch Panel", ButtonAction::SteerRight)->gameObject()));
  InputSimulator::TouchBegin(3, CentreOf(Button("Touch Panel", ButtonAction::Nitro)->gameObject()));
  // Fifty frames make one second, enough for the buttons to rise to the full values expected next.
  Frames(50);
  EXPECT_FLOAT_EQ(vehicle->last.motor, 1.0f);
  EXPECT_FLOAT_EQ(vehicle->last.steer, 1.0f);
  EXPECT_TRUE(vehicle->last.nitro);

  InputSimulator::TouchBegin(4, CentreOf(Button("Touch Panel", ButtonAction::Brake)->gameObject()));
  // Two frames leave the brake still rising, so it is only checked to be above zero. The throttle
  // must already be exactly zero although finger 1 still holds the gas.
  Frames(2);
  EXPECT_GT(vehicle->last.brake, 0.0f);
  EXPECT_FLOAT_EQ(vehicle->last.motor, 0.0f);
  // The fingers are lifted and a frame is run so that no touch is left over from this scene.
  for (int f : {1, 2, 3, 4}) InputSimulator::TouchEnd(f);
  Frames(1);
}

TEST_F(KitControlsTest, AutoAccelerationIsOnOnlyForExactlyTrue) {
  for (const char* stored : {"True", "true"}) {
    SCOPED_TRACE(stored);
    // Each pass needs a new scene and an empty store. The stored text is then written before the
    // manager and the car are made, so they start with it.
    TearDown();
    RestartTest();
    engine::PlayerPrefs::SetString("AutoAcceleration", stored);
    Manager();
    KitCar(PlayerInputType::Desktop);
    Frames(2);
    // No key is pressed, so a motor value of 1 can come only from the automatic acceleration. The
    // lower-case text has to leave it at 0.
    EXPECT_FLOAT_EQ(vehicle->last.motor, std::string(stored) == "True" ? 1.0f : 0.0f);
  }
}

TEST_F(KitControlsTest, ClickButtonsRespawnPauseAndSwitchTheChaseCamera) {
  Manager();
  RaceManager* race = Race();
  engine::GameObject* camObject = scene().CreateGameObject("Kit Camera");
  camObject->AddComponent<engine::Camera>();
  auto* chase = camObject->AddComponent<PlayerCamera>();
  MobileControlManager* m =
      MobileControls({ButtonAction::Respawn, ButtonAction::Pause, ButtonAction::SwitchCamera});
  m->tiltPanel->SetActive(false);
  KitCar(PlayerInputType::Mobile);
  engine::GameObject* seat = scene().CreateGameObject("Seat", kitCar->transform());
  // The seat gives the chase camera a first-person position on the car, which the switch button is
  // expected to select.
  seat->AddComponent<ChildCameraPosition>()->mode = KitCameraMode::FirstPerson;
  Frames(2);

  ASSERT_TRUE(
      engine::UiQuery::Tap(Button("Touch Panel", ButtonAction::SwitchCamera)->gameObject()));
  Frames(2);
  EXPECT_EQ(chase->cameraMode, KitCameraMode::FirstPerson);

  int resumes = 0;
  // While the hook is set, a tap goes to it. Once it is cleared below, the same button has to
  // pause the race manager directly, which covers both routes.
  RacePause::pauseResume = [&] { ++resumes; };
  ASSERT_TRUE(engine::UiQuery::Tap(Button("Touch Panel", ButtonAction::Pause)->gameObject()));
  Frames(2);
  EXPECT_EQ(resumes, 1) << "through the race display when it is there";
  RacePause::pauseResume = {};
  ASSERT_TRUE(engine::UiQuery::Tap(Button("Touch Panel", ButtonAction::Pause)->gameObject()));
  Frames(2);
  EXPECT_EQ(race->raceState, RaceState::Paused);

  // Wiring again does not double the listeners.
  m->UpdateControls(control);
  m->UpdateControls(control);
  // One listener after two more wirings means that a tap still pauses once. A doubled listener
  // could pause and resume in the same tap.
  EXPECT_EQ(Button("Touch Panel", ButtonAction::Pause)->onClick.listenerCount(), 1);
}

TEST_F(KitControlsTest, AutomaticOnADesktopHidesTheTouchControlsAndUsesTheKeyboard) {
  Manager();
  MobileControlManager* m = MobileControls({ButtonAction::Accelerate});
  // Touch support is switched off before the car exists, because the automatic type has to choose
  // between touch and keyboard by the device.
  engine::InputSimulator::SetTouchSupported(false);
  KitCar(PlayerInputType::Automatic);
  InputSimulator::KeyDown(KeyCode::W);
  Frames(30);
  EXPECT_FALSE(m->touchPanel->activeSelf());
  EXPECT_FALSE(m->tiltPanel->activeSelf());
  EXPECT_FLOAT_EQ(vehicle->last.motor, 1.0f);
}

TEST_F(KitControlsTest, ASwitchedOffControlSendsNothing) {
  Manager();
  KitCar(PlayerInputType::Desktop);
  Frames(2);
  // The count is taken after two normal frames, so the comparison covers only what is sent after
  // the switch-off.
  const int before = vehicle->applied;
  control->SetControlEnabled(false);
  InputSimulator::KeyDown(KeyCode::UpArrow);
  Frames(10);
  EXPECT_EQ(vehicle->applied, before);
  EXPECT_FALSE(control->controlEnabled());
}

}  // namespace
