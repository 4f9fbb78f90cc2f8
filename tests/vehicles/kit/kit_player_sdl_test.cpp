// The shipped path: SDL key events through a real window reach the race
// kit's input manager, and PlayerControl drives a race-kit car with them.
#include <SDL.h>

#include <memory>

#include "engine/render/window.h"
#include "engine/ui/event_system.h"
#include "kit_fixture.h"
#include "vehicles/input/kit_touch_controls_builder.h"
#include "vehicles/input/player_control.h"

namespace {

// Pushes SDL key events while a real window is open and checks that they accelerate and brake a
// race-kit car. SetUp skips the test without a display; otherwise it loads the scene, opens a
// small window and runs one frame for the start-up events. Key only queues an event, so frames
// must be stepped with Seconds before its effect can be read.
class KitPlayerSdlTest : public KitTest {
 protected:
  void SetUp() override {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
    KitTest::SetUp();
    engine::WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.msaaSamples = 0;
    o.vsync = false;
    std::string error;
    window_ = engine::GameWindow::Open(o, &error);
    ASSERT_NE(window_, nullptr) << error;
    engine::FrameLoop::Frame(0.02f);  // the start-up events
  }
  // Also runs after a skipped SetUp, when the window is still null and reset does nothing.
  void TearDown() override { window_.reset(); }
  static void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  std::unique_ptr<engine::GameWindow> window_;
};

TEST_F(KitPlayerSdlTest, ArrowKeysDriveTheRaceKitCar) {
  vehicle_test::FlatGround(scene(), "Asphalt");
  BuildKitMobileControls(scene());
  KitBlueprint bp = KitCarBlueprint();
  bp.tag = "Player";
  engine::GameObject* root =
      BuildKitVehicle(scene(), bp, engine::Vec3::zero, engine::Quat::identity, false);
  root->AddComponent<PlayerControl>();
  root->SetActive(true);
  auto* car = root->GetComponent<Car_Controller>();
  Seconds(1.0f);
  Key(SDLK_UP, true);
  Seconds(3.0f);
  EXPECT_GT(car->input.gasInput, 0.9f);
  EXPECT_GT(Forward(car), 5.0f);
  // Up is released before Down is pressed, so the gas of exactly 0 reflects the brake key alone.
  Key(SDLK_UP, false);
  Key(SDLK_DOWN, true);
  Seconds(1.0f);
  EXPECT_EQ(car->input.gasInput, 0.0f);
  EXPECT_GT(car->input.brakeInput, 0.5f);
  EXPECT_TRUE(car->brakeLightsOn);
  Key(SDLK_DOWN, false);
}

}  // namespace
