// SDL's events reach Input through the window's platform back end: keys,
// the mouse (as a finger, y flipped to a bottom-left origin), fingers,
// and a controller plugged in and out while the game runs (an SDL virtual
// joystick, which SDL maps as a game controller).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/render/window.h"
#include "engine/time/frame_loop.h"
#include "tests/support/engine_test.h"

using namespace engine;

class SdlInputTest : public EngineTest {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
    // The virtual server gives the test window focus only sometimes, and SDL
    // drops controller events of an unfocused window by default.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.msaaSamples = 0;
    o.vsync = false;
    std::string error;
    window_ = GameWindow::Open(o, &error);
    ASSERT_NE(window_, nullptr) << error;
    Frame();  // drain the start-up events
  }
  void TearDown() override { window_.reset(); }
  static void Frame() { FrameLoop::Frame(1.0f / 60.0f); }
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }

  std::unique_ptr<GameWindow> window_;
};

TEST_F(SdlInputTest, KeyboardEventsBecomeKeysAndRepeatsAreIgnored) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LSHIFT;
  Push(e);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  e.key.repeat = 1;  // held: the system repeats it
  Push(e);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKey("left shift"));
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  Push(e);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
}

TEST_F(SdlInputTest, MouseButtonIsAFingerWithTheOriginAtTheBottomLeft) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 30;
  e.button.y = 40;  // from the top
  e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  Push(e);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  const float h = static_cast<float>(window_->height());
  EXPECT_NEAR(Input::GetTouch(0).position.x, 30.0f * window_->width() / 320.0f, 1e-3f);
  EXPECT_NEAR(Input::GetTouch(0).position.y, h - 40.0f * h / 240.0f, 1e-3f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(SdlInputTest, AControllerPluggedInWhileRunningIsReadAndUnplugged) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  // SDL hands the device and its state over within a few event pumps, not
  // always in the first one; a few frames are allowed for each change.
  auto framesUntil = [](auto done) {
    for (int i = 0; i < 10 && !done(); ++i) Frame();
    return done();
  };
  ASSERT_TRUE(framesUntil([] { return Input::connectedGamepads() == 1; }));
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickUpdate();
  EXPECT_TRUE(framesUntil([] { return Input::GetGamepadButton(GamepadButton::A); }));
  EXPECT_TRUE(Input::GetButton("A"));
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-3f);
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  EXPECT_TRUE(framesUntil([] { return Input::connectedGamepads() == 0; }));
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
}

// An AZERTY keyboard: the keys where a US layout has W, A, S and D print Z,
// Q, S and D. Driving reads them by place, so they steer and drive as W/A/S/D
// do; shortcuts still see what the layout prints.
TEST_F(SdlInputTest, AzertyKeysDriveByTheirPlaceAndKeepTheirLayoutName) {
  struct Case {
    const char* what;
    SDL_Keycode printed;  // what the AZERTY layout says the key is
    SDL_Scancode place;
    KeyCode layoutKey, physicalKey;
    const char* axis;
    float raw;
  };
  const Case cases[] = {
      {"Z where W is: gas", SDLK_z, SDL_SCANCODE_W, KeyCode::Z, KeyCode::W, "Vertical", 1.0f},
      {"Q where A is: left", SDLK_q, SDL_SCANCODE_A, KeyCode::Q, KeyCode::A, "Horizontal", -1.0f},
      {"S: brake", SDLK_s, SDL_SCANCODE_S, KeyCode::S, KeyCode::S, "Vertical", -1.0f},
      {"D: right", SDLK_d, SDL_SCANCODE_D, KeyCode::D, KeyCode::D, "Horizontal", 1.0f},
      // The key that prints "é" has no name of its own: its place still counts.
      {"é where 2 is", 0xE9, SDL_SCANCODE_2, KeyCode::None, KeyCode::Alpha2, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.printed;
    e.key.keysym.scancode = c.place;
    Push(e);
    Frame();
    EXPECT_TRUE(Input::GetPhysicalKey(c.physicalKey));
    if (c.layoutKey != KeyCode::None) {
      EXPECT_TRUE(Input::GetKey(c.layoutKey));
    }
    if (c.physicalKey != c.layoutKey) {
      EXPECT_FALSE(Input::GetKey(c.physicalKey)) << "a shortcut sees the layout";
    }
    if (c.axis) {
      EXPECT_EQ(Input::GetAxisRaw(c.axis), c.raw);
    }
    e.type = SDL_KEYUP;
    Push(e);
    Frame();
    EXPECT_FALSE(Input::GetPhysicalKey(c.physicalKey));
    if (c.axis) {
      EXPECT_EQ(Input::GetAxisRaw(c.axis), 0.0f);
    }
  }
}
