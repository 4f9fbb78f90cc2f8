// The race screen in a real window, driven through SDL's own event queue as
// a player drives it (a click on the grid's start button, Escape, R), and
// looked at: the racing frame with its standings and gauges, the pause
// panel, the results and the fail panel. Texts are read back off the
// picture with tesseract when it is installed; colours are checked always.
//
// With RACER_SCREENSHOTS set to a folder the pictures are written there
// (docs/screenshots/ is made this way).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/locale/localization.h"
#include "engine/render/bitmap.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "race/core/race_vehicle.h"
#include "race_screen_fixture.h"
#include "tests/support/picture_window.h"

namespace {

// ---- looking at pictures ----

struct Box {
  float x0, y0, x1, y1;  // fractions of the picture, from the top-left
};

int Count(const engine::Bitmap& img, Box b, bool (*is)(const engine::Color&)) {
  int n = 0;
  for (int y = static_cast<int>(b.y0 * img.height); y < static_cast<int>(b.y1 * img.height); ++y)
    for (int x = static_cast<int>(b.x0 * img.width); x < static_cast<int>(b.x1 * img.width); ++x)
      if (is(img.GetPixel(x, y))) ++n;
  return n;
}
bool White(const engine::Color& c) { return std::min({c.r, c.g, c.b}) > 0.85f; }
bool Yellow(const engine::Color& c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.35f; }
bool NeedleRed(const engine::Color& c) { return c.r > 0.8f && c.g < 0.45f && c.b < 0.3f; }
bool WarningRed(const engine::Color& c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }
bool PlayerGreen(const engine::Color& c) { return c.g > 0.75f && c.r < 0.4f && c.b < 0.45f; }

bool HaveTesseract() {
  static const bool have = std::system("command -v tesseract >/dev/null 2>&1") == 0;
  return have;
}

// The words tesseract reads in a part of the picture (upper case), or ""
// without it.
std::string Read(const engine::Bitmap& img, const std::string& name, Box part) {
  if (!HaveTesseract()) return "";
  const std::string png = "/tmp/racer-ocr-" + std::to_string(::getpid()) + "-" + name + ".png";
  // The HUD's light texts (white, yellow) as black on white, the rest
  // white: what the reader reads best.
  const int x0 = static_cast<int>(part.x0 * img.width), y0 = static_cast<int>(part.y0 * img.height);
  engine::Bitmap ink(static_cast<int>((part.x1 - part.x0) * img.width),
                     static_cast<int>((part.y1 - part.y0) * img.height));
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x) {
      const engine::Color c = img.GetPixel(x0 + x, y0 + y);
      ink.SetPixel(x, y,
                   std::max({c.r, c.g, c.b}) > 0.7f && std::min({c.r, c.g}) > 0.55f
                       ? engine::Color::Black()
                       : engine::Color::White());
    }
  ink.SavePng(png);
  const std::string cmd = "OMP_THREAD_LIMIT=1 tesseract " + png + " - --psm 6 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  if (!std::getenv("RACER_OCR_KEEP")) std::remove(png.c_str());
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return out;
}

void Keep(const engine::Bitmap& img, const std::string& name) {
  if (const char* dir = std::getenv("RACER_SCREENSHOTS"))
    img.SavePng(std::string(dir) + "/" + name + ".png");
}

// ---- SDL events, as the window's event queue delivers them ----

void PushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&e);
}
void PushClick(engine::Vector2 pixel, int height, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<int>(pixel.x);
  e.button.y = height - static_cast<int>(pixel.y);  // SDL counts from the top
  e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&e);
}

class RaceScreenPicture : public RaceScreenTest {
 protected:
  void SetUp() override {
    RaceScreenTest::SetUp();
    // The screen's words as the reader reads them: in English.
    engine::Localization::Instance().SetCurrentLanguage("English");
    kFrame = 0.05f;
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
    // The virtual server gives the window focus only sometimes.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  }
  void TearDown() override {
    window.reset();
    RaceScreenTest::TearDown();
  }
  void Open(int w, int h) {
    std::string error;
    window = engine::GameWindow::Open(PictureWindowOptions(w, h), &error);
    ASSERT_NE(window, nullptr) << error;
  }
  engine::Bitmap Shot(const std::string& name) {
    engine::Bitmap img = window->renderer().Capture();
    Keep(img, name);
    return img;
  }
  // While nothing is looked at, frames are not drawn (and run four times
  // the game time), so the wait for the finish is short.
  void Fast(bool on, float timeScale = 4.0f) {
    if (on != undrawn_) {
      if (on)
        engine::FrameLoop::RemoveSystem(&window->renderer());
      else
        engine::FrameLoop::AddSystem(&window->renderer());
      undrawn_ = on;
    }
    engine::Time::timeScale = on ? timeScale : 1.0f;
  }
  bool undrawn_ = false;
  // Presses a key through SDL and runs the frames it takes.
  void Press(SDL_Keycode key) {
    PushKey(key, true);
    Frames(1);
    PushKey(key, false);
    Frames(1);
  }
  std::unique_ptr<engine::GameWindow> window;
};

}  // namespace

TEST_F(RaceScreenPicture, AWholeRaceAsAPlayerSeesIt) {
  Open(1280, 720);
  RaceSetup setup{0, "Circuit", 7, 1, true};
  setup.startingGrid = true;
  Load(setup);
  // Past the scene's fade from black.
  ASSERT_TRUE(RunUntil([&] { return Shown("Start Button") && engine::Time::time > 2.3; }, 10.0f));
  const engine::Bitmap grid = Shot("grid");
  EXPECT_GT(Count(grid, {0.3f, 0.1f, 0.7f, 0.3f}, Yellow), 200) << "the grid's title";
  if (HaveTesseract()) {
    const std::string words = Read(grid, "grid", {0.2f, 0.05f, 0.8f, 0.95f});
    EXPECT_NE(words.find("GRID"), std::string::npos) << words;
    EXPECT_NE(words.find("START"), std::string::npos) << words;
  }

  // The start button, clicked through SDL.
  const engine::Vector2 start =
      engine::UiQuery::ScreenCenter(engine::GameObject::Find("Start Button"));
  PushClick(start, window->height(), true);
  Frames(1);
  PushClick(start, window->height(), false);
  Frames(2);
  ASSERT_TRUE(race()->countdownStarted()) << "the click reached the button";
  // (The countdown mixes real-time and game-time waits: it runs at the
  // normal speed, undrawn.)
  Fast(true, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return Find("Countdown") == "2"; }, 20.0f));
  Fast(false);
  Frames(2);
  const engine::Bitmap countdown = Shot("countdown");
  EXPECT_GT(Count(countdown, {0.3f, 0.2f, 0.7f, 0.7f}, Yellow), 3000) << "the big number";

  Fast(true, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return race()->raceStarted && Find("Countdown").empty(); }, 10.0f));
  // Some 15 s in, the field has spread out along the track.
  Fast(true);
  Frames(75);
  Fast(false);
  Frames(3);
  const engine::Bitmap racing = Shot("racing");
  // Place and lap top left, the standings below them with the player's row
  // in green, the gauge's needle bottom right, the map's player dot.
  EXPECT_GT(Count(racing, {0.0f, 0.0f, 0.22f, 0.15f}, White), 400);
  EXPECT_GT(Count(racing, {0.0f, 0.3f, 0.22f, 0.7f}, PlayerGreen), 20)
      << "the player's standings row";
  EXPECT_GT(Count(racing, {0.78f, 0.6f, 1.0f, 1.0f}, NeedleRed), 60) << "the needle";
  EXPECT_GT(Count(racing, {0.82f, 0.0f, 1.0f, 0.35f}, PlayerGreen), 20)
      << "the player's dot on the map";
  EXPECT_GT(Count(racing, {0.82f, 0.0f, 1.0f, 0.35f}, Yellow), 40)
      << "the opponents' dots on the map, at their markers";
  if (HaveTesseract()) {
    const std::string words = Read(racing, "racing", {0.0f, 0.0f, 0.25f, 0.35f});
    EXPECT_NE(words.find("POS"), std::string::npos) << words;
    EXPECT_NE(words.find("LAP"), std::string::npos) << words;
  }

  // Escape through SDL: the pause panel, the clocks stopped.
  Press(SDLK_ESCAPE);
  ASSERT_EQ(race()->raceState, RaceState::Paused);
  const std::string clock = Find("TotalTime");
  Frames(10);
  EXPECT_EQ(Find("TotalTime"), clock);
  const engine::Bitmap pause = Shot("pause");
  EXPECT_GT(Count(pause, {0.35f, 0.25f, 0.65f, 0.45f}, Yellow), 400) << "the title";
  if (HaveTesseract()) {
    // (The title above the yellow button, the two dark buttons below it.)
    const std::string title = Read(pause, "pause", {0.3f, 0.27f, 0.7f, 0.46f});
    EXPECT_NE(title.find("PAUSED"), std::string::npos) << title;
    const std::string buttons = Read(pause, "pause_buttons", {0.3f, 0.6f, 0.7f, 0.71f});
    EXPECT_NE(buttons.find("RESTART"), std::string::npos) << buttons;
  }
  // The panel by the keyboard: the focus starts on Resume, the arrows move
  // it (the highlight follows), Enter presses.
  auto focused = [] {
    engine::GameObject* go = engine::EventSystem::currentSelectedGameObject();
    return go ? go->name() : std::string("<none>");
  };
  EXPECT_EQ(focused(), "Resume Button");
  Press(SDLK_DOWN);
  ASSERT_EQ(focused(), "Pause Restart Button");
  Frames(1);
  const engine::Bitmap onRestart = Shot("pause_focus");
  {
    // The highlight band just outside the dark button, in screen pixels
    // (the picture counts from the top).
    engine::GameObject* button = engine::GameObject::Find("Pause Restart Button");
    const engine::Vector2 c = engine::UiQuery::ScreenCenter(button);
    const engine::Vector2 half = engine::RectTransform::RectOf(button).size() * 0.5f *
                                 engine::Canvas::RootOf(button)->scaleFactor();
    const float w = static_cast<float>(onRestart.width), h = static_cast<float>(onRestart.height);
    const float top = h - (c.y + half.y);  // the button's top edge, from the picture's top
    const Box above{(c.x - half.x) / w, (top - 4.0f) / h, (c.x + half.x) / w, top / h};
    EXPECT_GT(Count(onRestart, above, Yellow), static_cast<int>(half.x)) << "the focus highlight";
  }
  Press(SDLK_UP);
  EXPECT_EQ(focused(), "Resume Button");
  Press(SDLK_RETURN);
  ASSERT_EQ(race()->raceState, RaceState::Racing);
  EXPECT_EQ(focused(), "<none>");
  Frames(5);
  EXPECT_NE(Find("TotalTime"), clock);
  // Escape on the panel resumes once (it is both the pause key and back).
  Press(SDLK_ESCAPE);
  ASSERT_EQ(race()->raceState, RaceState::Paused);
  Press(SDLK_ESCAPE);
  ASSERT_EQ(race()->raceState, RaceState::Racing);
  Frames(3);
  EXPECT_EQ(race()->raceState, RaceState::Racing);

  // R through SDL puts a car driven off the road back on the route.
  engine::GameObject* car = race()->GetSpawnedPlayer();
  const engine::Vector3 off = car->transform()->position() + engine::Vector3(70.0f, 1.0f, 0.0f);
  car->GetComponent<RaceVehicle>()->Teleport(off, car->transform()->rotation());
  Frames(2);
  Press(SDLK_r);
  float nearest = 1e9f;
  for (const auto& node : player()->path)
    if (node)
      nearest = std::min(nearest, engine::Vec3::Distance(car->transform()->position(),
                                                         node->transform()->position()));
  EXPECT_GT(engine::Vec3::Distance(car->transform()->position(), off), 40.0f) << "moved";
  EXPECT_LT(nearest, 12.0f) << "onto the route";

  // The results, a few seconds after the finish.
  Fast(true);
  ASSERT_TRUE(RunUntilState(RaceState::Complete, 60.0f));
  Frames(20);  // the others finishing
  Fast(false);
  Frames(30);
  EXPECT_EQ(focused(), "Next Button") << "the results open on Next";
  const engine::Bitmap results = Shot("results");
  EXPECT_GT(Count(results, {0.4f, 0.1f, 0.6f, 0.3f}, Yellow), 300) << "the player's place";
  if (HaveTesseract()) {
    const std::string words = Read(results, "results", {0.15f, 0.05f, 0.85f, 0.95f});
    EXPECT_NE(words.find("RESULTS"), std::string::npos) << words;
    EXPECT_NE(words.find("VEHICLE"), std::string::npos) << words;
    EXPECT_NE(words.find("FORMULA CAR"), std::string::npos) << words;
  }
}

TEST_F(RaceScreenPicture, WrongWayAndTheFailPanel) {
  Open(1280, 720);
  Load({0, "Circuit", 0, 2, false});
  Fast(true, 1.0f);
  ASSERT_TRUE(
      RunUntil([&] { return race() && race()->raceStarted && Find("Countdown").empty(); }, 20.0f));
  Fast(false);
  engine::GameObject* car = race()->GetSpawnedPlayer();
  const engine::Quaternion back =
      car->transform()->rotation() * engine::Quat::Euler(0.0f, 180.0f, 0.0f);
  car->GetComponent<RaceVehicle>()->Teleport(car->transform()->position() + engine::Vec3::up * 0.2f,
                                             back);
  PushKey(SDLK_UP, true);  // the player's own gas key
  Fast(true);
  ASSERT_TRUE(RunUntil([&] { return Find("WrongWayText") == "Wrong Way!"; }, 20.0f));
  Fast(false);
  // The warning blinks: take it near full strength.
  RunUntil([&] { return ui()->racingUI.wrongwayText->color.a > 0.85f; }, 2.0f);
  const engine::Bitmap wrong = Shot("wrong_way");
  PushKey(SDLK_UP, false);
  EXPECT_GT(Count(wrong, {0.3f, 0.48f, 0.7f, 0.62f}, WarningRed), 4000) << "the banner";
  EXPECT_GT(Count(wrong, {0.3f, 0.48f, 0.7f, 0.62f}, White), 1500) << "its words";

  // A player standing on an elimination grid is the first one out.
  engine().ResetRun();
  watchers.clear();
  engine::SceneManager::ClearRegistry();
  content::RegisterRaceScenes();
  Load({0, "Elimination", 3, 3, false});
  Fast(true);
  ASSERT_TRUE(RunUntilState(RaceState::KnockedOut, 60.0f));
  Fast(false);
  Frames(5);
  const engine::Bitmap fail = Shot("fail");
  if (HaveTesseract()) {
    const std::string words = Read(fail, "fail", {0.25f, 0.25f, 0.75f, 0.75f});
    EXPECT_NE(words.find("ELIMINATED"), std::string::npos) << words;
  }
}

// Nothing cut off on other screens: the corners' parts stay inside.
TEST_F(RaceScreenPicture, TheRacingFrameFitsOtherScreens) {
  struct Size {
    int w, h;
    const char* name;
  };
  for (const Size& s : {Size{1920, 1080, "racing_1920x1080"}, Size{1024, 768, "racing_1024x768"}}) {
    SCOPED_TRACE(s.name);
    Open(s.w, s.h);
    Load({0, "Circuit", 7, 1, true});
    Fast(true, 1.0f);  // (the countdown runs at the normal speed)
    ASSERT_TRUE(RunUntil([&] { return race()->raceStarted && Find("Countdown").empty(); }, 20.0f));
    Fast(true);
    Frames(75);
    Fast(false);
    Frames(3);
    const engine::Bitmap img = Shot(s.name);
    ASSERT_EQ(img.width, s.w);
    for (const char* name : {"Status", "Standings Row 7", "Minimap Frame", "Gauge", "Nitro"}) {
      engine::GameObject* go = engine::GameObject::Find(name);
      ASSERT_NE(go, nullptr) << name;
      engine::Vector2 corners[4];
      go->GetComponent<engine::RectTransform>()->GetCanvasCorners(corners);
      for (const engine::Vector2& c : corners) {
        const engine::Vector2 px =
            go->GetComponent<engine::RectTransform>()->LocalToScreen(engine::Vector2(
                glm::inverse(go->GetComponent<engine::RectTransform>()->localToCanvas()) *
                engine::Vector3(c, 1.0f)));
        EXPECT_GE(px.x, -0.5f) << name;
        EXPECT_GE(px.y, -0.5f) << name;
        EXPECT_LE(px.x, s.w + 0.5f) << name;
        EXPECT_LE(px.y, s.h + 0.5f) << name;
      }
    }
    // The status box and the map do not meet.
    engine::Vector2 a[4], b[4];
    engine::GameObject::Find("Status")->GetComponent<engine::RectTransform>()->GetCanvasCorners(a);
    engine::GameObject::Find("Minimap Frame")
        ->GetComponent<engine::RectTransform>()
        ->GetCanvasCorners(b);
    EXPECT_LT(a[2].x, b[0].x);
    engine().ResetRun();
    watchers.clear();
    window.reset();
  }
}
