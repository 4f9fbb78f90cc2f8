// The player's controls on the race kit's own vehicles: PlayerControl reads
// the input manager (keys, game controller, touch buttons built for the race
// scene) and drives a real Car_Controller and Motorbike_Controller.
#include "engine/input/input_simulator.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_query.h"
#include "kit_fixture.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "vehicles/input/input_manager.h"
#include "vehicles/input/kit_touch_controls_builder.h"
#include "vehicles/input/mobile_control_manager.h"
#include "vehicles/input/player_control.h"
#include "vehicles/input/race_pause.h"
#include "vehicles/input/ui_button.h"

namespace {

using engine::InputSimulator;
using engine::KeyCode;

// Drives the race kit's car and motorbike with simulated keys and touches, from PlayerControl
// through to the vehicle's motion. Drive builds the on-screen controls, then a vehicle tagged
// "Player" that is activated once PlayerControl is on it, and lets it stand for a second. The
// tests then press something, step time with Seconds and read inputs, speed or heading. Touch
// support has to be chosen before the controls are built, which is why Drive takes it as an
// argument.
class KitPlayerControlTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    engine::EventSystem::Reset();
    engine::PlayerPrefs::UseMemory();
    engine::Screen::SetSize(1920, 1080);
    vehicle_test::FlatGround(scene(), "Asphalt");
  }
  // The pause test stores a callback that refers to its own local counter; this static would
  // otherwise keep it after the counter is gone.
  void TearDown() override { RacePause::pauseResume = {}; }
  // The vehicle with its PlayerControl, and the race scene's kit controls.
  template <class C>
  C* Drive(KitBlueprint bp, bool touch) {
    InputSimulator::SetTouchSupported(touch);
    BuildKitMobileControls(scene());
    bp.tag = "Player";
    engine::GameObject* root =
        BuildKitVehicle(scene(), bp, engine::Vec3::zero, engine::Quat::identity, false);
    root->AddComponent<PlayerControl>();
    root->SetActive(true);
    Seconds(1.0f);
    return root->GetComponent<C>();
  }
  // Both names must match objects in the scene, as the chain of lookups has no null checks.
  static engine::Vector2 Centre(const char* panel, const char* button) {
    return engine::GameObject::Find(panel)
        ->transform()
        ->Find(button)
        ->gameObject()
        ->GetComponent<engine::RectTransform>()
        ->screenCenter();
  }
  // Maps 0 to 360 onto -180 to 180, so a slight left turn reads as -10 and not 350, and the sign
  // tells the side.
  static float Heading(KitVehicle* v) {
    const float y = v->transform()->eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
  }
};

TEST_F(KitPlayerControlTest, KeysDriveSteerBrakeAndFireTheNitroOfBothVehicles) {
  for (bool bike : {false, true}) {
    // The restart discards the scene, so SetUp is run again to give the second vehicle its own
    // scene and ground.
    RestartEngine();
    SetUp();
    // The cast on one branch gives the conditional a common type; the two controller pointers do
    // not convert to each other.
    KitVehicle* v =
        bike ? static_cast<KitVehicle*>(Drive<Motorbike_Controller>(KitMotorbikeBlueprint(), false))
             : Drive<Car_Controller>(KitCarBlueprint(), false);
    EXPECT_FALSE(MobileControlManager::instance->touchPanel.Get()->activeSelf())
        << "a desktop hides them";
    InputSimulator::KeyDown(KeyCode::UpArrow);
    InputSimulator::KeyDown(KeyCode::LeftShift);
    Seconds(4.0f);
    EXPECT_GT(Forward(v), 8.0f) << bike;
    EXPECT_TRUE(v->usingNitro) << bike;
    InputSimulator::KeyUp(KeyCode::LeftShift);
    InputSimulator::KeyDown(KeyCode::LeftArrow);
    Seconds(2.0f);
    EXPECT_LT(Heading(v), -10.0f) << bike << ": steered left";
    InputSimulator::KeyUp(KeyCode::LeftArrow);
    InputSimulator::KeyUp(KeyCode::UpArrow);
    InputSimulator::KeyDown(KeyCode::DownArrow);
    Seconds(0.5f);
    EXPECT_TRUE(v->brakeLightsOn) << bike;
    EXPECT_EQ(v->input.gasInput, 0.0f) << bike;
    // The same key is still held: it first brings the vehicle to rest and then drives it
    // backwards.
    Seconds(5.0f);
    EXPECT_LT(Forward(v), 0.0f) << bike << ": stopped, then backing up on the brake";
    InputSimulator::KeyUp(KeyCode::DownArrow);
  }
}

TEST_F(KitPlayerControlTest, TouchButtonsDriveAndGasWithBrakeSendsNoThrottle) {
  Car_Controller* car = Drive<Car_Controller>(KitCarBlueprint(), true);
  ASSERT_TRUE(MobileControlManager::instance->touchPanel.Get()->activeSelf());
  InputSimulator::TouchBegin(1, Centre("Touch Panel", "Accelerate"));
  Seconds(3.0f);
  EXPECT_GT(Forward(car), 5.0f);
  // Confirms a straight run first, so that the heading measured later is due to the steer button.
  EXPECT_LT(std::fabs(Heading(car)), 1.0f);
  InputSimulator::TouchBegin(2, Centre("Touch Panel", "Steer Right"));
  Seconds(1.0f);
  EXPECT_GT(Heading(car), 5.0f) << "steered right";
  // The third finger joins while Accelerate is still held, so a gas of 0 shows that the brake
  // overrides it.
  InputSimulator::TouchBegin(3, Centre("Touch Panel", "Brake"));
  Seconds(1.0f);
  EXPECT_EQ(car->input.gasInput, 0.0f);
  EXPECT_GT(car->input.brakeInput, 0.0f);
  for (int f : {1, 2, 3}) InputSimulator::TouchEnd(f);
}

TEST_F(KitPlayerControlTest, ThePauseButtonPausesTheRaceAndTheRespawnButtonPutsTheCarBack) {
  auto* race = scene().CreateGameObject("Race Manager")->AddComponent<RaceManager>();
  int pauses = 0;
  RacePause::pauseResume = [&] { ++pauses; };
  Car_Controller* car = Drive<Car_Controller>(KitCarBlueprint(), true);
  // No start sequence runs in this test, so the running race and the released car are set up by
  // hand.
  race->raceState = RaceState::Racing;
  race->raceStarted = true;
  car->controllable = true;
  auto* stats = car->gameObject()->AddComponent<Statistics>();
  engine::GameObject* node = scene().CreateGameObject("Node");
  // Forty units ahead of where the car was built, too far to be reached without the respawn.
  node->transform()->SetPosition({0.0f, 0.5f, 40.0f});
  Seconds(0.1f);
  stats->lastPassedNode = node;
  ASSERT_TRUE(engine::UiQuery::Tap(
      engine::GameObject::Find("Touch Panel")->transform()->Find("Pause")->gameObject()));
  Seconds(0.1f);
  // Five frames pass after the tap, yet it must count once only.
  EXPECT_EQ(pauses, 1);
  ASSERT_TRUE(engine::UiQuery::Tap(
      engine::GameObject::Find("Touch Panel")->transform()->Find("Respawn")->gameObject()));
  Seconds(0.1f);
  // A distance under 1 instead of an exact match, because the car has had five frames to move
  // since it was put back.
  EXPECT_LT(engine::Vec3::Distance(car->transform()->position(), node->transform()->position()),
            1.0f);
}

}  // namespace
