// What a player sees of a race on the first track, in a real window (a
// virtual display in CI): the countdown seen by a countdown camera with the
// number in the middle of the screen, then the race seen through the chase
// camera, the player's car in the lower middle over the road. The race runs
// once, as the game runs it (the player's car found by the scene manager),
// with the player's car given to the computer driver at the start so that
// the chase camera follows a moving car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "tests/support/picture_window.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/cameras/vexa_camera.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr float kFrame = 1.0f / 20.0f;  // s of game time a frame

// ---- what pixels look like ----

// The road's asphalt: dark to mid grey, no hue.
bool RoadGrey(const engine::Color& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi > 0.12f && hi < 0.6f && hi - lo < 0.08f;
}
// The player's car paint (Formula Car 1, a strong red), lit or shaded;
// the yellow countdown and the helmet are not it.
bool CarRed(const engine::Color& c) { return c.r > 0.3f && c.r > 2.2f * c.g && c.r > 2.2f * c.b; }
// The countdown's yellow glyphs.
bool CountdownYellow(const engine::Color& c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.4f; }
// The white read-out at the top.
bool TextWhite(const engine::Color& c) { return std::min({c.r, c.g, c.b}) > 0.8f; }

struct Box {
  int x0, y0, x1, y1;  // pixels, from the top-left, end exclusive
  int area() const { return (x1 - x0) * (y1 - y0); }
};
// A box in fractions of the picture (from the top-left).
Box Part(float x0, float y0, float x1, float y1) {
  return {static_cast<int>(x0 * kWidth), static_cast<int>(y0 * kHeight),
          static_cast<int>(x1 * kWidth), static_cast<int>(y1 * kHeight)};
}

int Count(const engine::Bitmap& img, Box b, const std::function<bool(const engine::Color&)>& is) {
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      if (is(img.GetPixel(x, y))) ++n;
  return n;
}

// Spread of brightness in a box: a flat colour (a wall of grass, the
// underside of something) has almost none.
float BrightnessSpread(const engine::Bitmap& img, Box b) {
  double sum = 0.0, sq = 0.0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      const engine::Color c = img.GetPixel(x, y);
      const double v = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
      sum += v;
      sq += v * v;
    }
  const double n = b.area(), mean = sum / n;
  return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

// Rows (top, bottom) that hold pixels of a kind, or nothing.
std::optional<std::pair<int, int>> RowsWith(const engine::Bitmap& img, Box b,
                                            const std::function<bool(const engine::Color&)>& is) {
  int top = -1, bottom = -1;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      if (is(img.GetPixel(x, y))) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  if (top < 0) return std::nullopt;
  return std::make_pair(top, bottom);
}

void Keep(const engine::Bitmap& img, const std::string& name) {
  if (const char* dir = std::getenv("RACER_TEST_PICTURES"))
    img.SavePng(std::string(dir) + "/" + name + ".png");
}

// ---- the race, run once for all cases ----

struct RaceRun {
  std::string error;
  engine::Bitmap countdown;   // while "2" is shown
  std::string countdownText;  // what the race announced then
  bool countdownByPlayerCamera = true;
  engine::Bitmap racing;  // 3 s after the start
  bool playerCameraRendering = false;
  bool countdownCameraRendering = true;
  engine::Vector3 carInView{0.0f};  // the player's car in the chase view's viewport
};

// The set-up keys of a career race on track 1 with seven opponents, one lap.
void WriteRaceSetup(const content::ContentCatalogue& catalogue) {
  const auto& track = catalogue.tracks.front();
  engine::PlayerPrefs::SetInt("SelectedTrack", 0);
  engine::PlayerPrefs::SetInt("TrackIndex", 0);
  engine::PlayerPrefs::SetInt("PlayerVehicleIndex", 0);
  engine::PlayerPrefs::SetString("PlayerVehicle", catalogue.vehicles.front().entry.resourceName);
  engine::PlayerPrefs::SetString("RaceType", track.entry.raceType);
  engine::PlayerPrefs::SetString("AiDifficulty", track.entry.aiDifficulty);
  engine::PlayerPrefs::SetInt("Opponents", 7);
  engine::PlayerPrefs::SetInt("Laps", 1);
}

engine::Vector3 CentreOf(engine::GameObject& car) {
  bool any = false;
  engine::Bounds all;
  for (engine::MeshRenderer* r : car.GetComponentsInChildren<engine::MeshRenderer>()) {
    engine::Bounds b;
    if (!r->GetWorldBounds(b)) continue;
    if (any)
      all.Encapsulate(b);
    else
      all = b;
    any = true;
  }
  return any ? all.center() : car.transform()->position();
}

bool AnyCountdownCameraOn() {
  for (engine::Camera* c : engine::FindObjectsOfType<engine::Camera>())
    if (c->gameObject()->name().rfind("Countdown Camera", 0) == 0 && c->isActiveAndEnabled())
      return true;
  return false;
}

void RunRace(RaceRun& run) {
  setenv("RACER_AUDIO", "null", 0);
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
  engine::PlayerPrefs::UseMemory();
  engine::Random::InitState(1);
  RaceEvents::ClearAll();
  // A career race: the day environment, not a free race's random one.
  RaceLinks::currentGameMode = [] { return GameMode::CAREER; };

  std::unique_ptr<engine::GameWindow> window =
      engine::GameWindow::Open(PictureWindowOptions(kWidth, kHeight), &run.error);
  if (!window) return;

  const content::ContentCatalogue& catalogue = content::GameContent::Instance().catalogue();
  WriteRaceSetup(catalogue);
  content::RegisterRaceScenes();
  if (!engine::SceneManager::LoadSceneNow(catalogue.tracks.front().entry.sceneName)) {
    run.error = "the race scene of track 1 did not load";
    return;
  }
  std::string shown;
  RaceEvents::countdownText.Subscribe(nullptr, [&shown](const std::string& t) { shown = t; });

  auto frames = [](float seconds, const std::function<bool()>& until) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
      engine::FrameLoop::Frame(kFrame);
      if (until && until()) return true;
    }
    return false;
  };

  // The grid, the countdown's lead-in and "3": up to the "2".
  if (!frames(20.0f, [&] { return shown == "2"; })) {
    run.error = "the countdown never reached \"2\" (last text '" + shown + "')";
    return;
  }
  frames(1.0f, {});  // into the step, past the camera cut
  run.countdown = window->renderer().Capture();
  run.countdownText = shown;
  engine::Camera* chase = nullptr;
  if (Vexa_Camera* rig = Vexa_Camera::activePlayerCamera.Get()) chase = rig->thisCam.Get();
  run.countdownByPlayerCamera = chase && chase->isActiveAndEnabled();

  RaceManager* race = RaceManager::instance.Get();
  if (!frames(10.0f, [&] { return race && race->raceStarted; })) {
    run.error = "the race never started";
    return;
  }
  engine::GameObject* player = race->GetSpawnedPlayer();
  if (!player || !HandToComputerDriver(*player)) {
    run.error = "no player's car to hand to the computer driver";
    return;
  }
  frames(3.0f, {});
  run.racing = window->renderer().Capture();
  run.playerCameraRendering = chase && chase->isActiveAndEnabled();
  run.countdownCameraRendering = AnyCountdownCameraOn();
  if (chase) run.carInView = chase->WorldToViewportPoint(CentreOf(*player));

  RaceEvents::countdownText.Unsubscribe(nullptr);
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
  RaceEvents::ClearAll();
  RaceLinks::currentGameMode = nullptr;
}

const RaceRun& Race() {
  static const std::unique_ptr<RaceRun> run = [] {
    auto r = std::make_unique<RaceRun>();
    RunRace(*r);
    Keep(r->countdown, "race_countdown");
    Keep(r->racing, "race_chase");
    return r;
  }();
  return *run;
}

class RacePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_TRUE(Race().error.empty()) << Race().error;
  }
};

TEST_F(RacePicture, TheCountdownShowsRoadCarsAndTheNumberInTheMiddle) {
  const RaceRun& run = Race();
  const engine::Bitmap& img = run.countdown;
  ASSERT_EQ(img.width, kWidth);
  EXPECT_EQ(run.countdownText, "2");
  EXPECT_FALSE(run.countdownByPlayerCamera) << "a countdown camera films the countdown";

  // Not a flat colour anywhere: the scene is drawn in every quarter.
  for (const Box& quarter : {Part(0, 0, 0.5f, 0.5f), Part(0.5f, 0, 1, 0.5f), Part(0, 0.5f, 0.5f, 1),
                             Part(0.5f, 0.5f, 1, 1)})
    EXPECT_GT(BrightnessSpread(img, quarter), 0.03f)
        << "quarter at " << quarter.x0 << "," << quarter.y0;
  const Box lower = Part(0, 0.5f, 1, 1);
  EXPECT_GT(Count(img, lower, RoadGrey), lower.area() / 5) << "the road in the lower half";
  EXPECT_GT(Count(img, Part(0, 0, 1, 1), CarRed), kWidth * kHeight / 400) << "the player's car";

  // The number: a tall block of yellow glyph pixels in the middle.
  const Box middle = Part(0.3f, 0.15f, 0.7f, 0.75f);
  EXPECT_GT(Count(img, middle, CountdownYellow), 300);
  const auto rows = RowsWith(img, middle, CountdownYellow);
  ASSERT_TRUE(rows.has_value());
  EXPECT_GT(rows->second - rows->first, kHeight / 10) << "glyphs in large type";
  // The race screen's place and time lines at the top left.
  EXPECT_GT(Count(img, Part(0.0f, 0.0f, 0.25f, 0.35f), TextWhite), 40);
}

TEST_F(RacePicture, TheChaseCameraShowsThePlayersCarFromBehindOverTheRoad) {
  const RaceRun& run = Race();
  const engine::Bitmap& img = run.racing;
  ASSERT_EQ(img.width, kWidth);
  EXPECT_TRUE(run.playerCameraRendering) << "the start cuts to the chase camera";
  EXPECT_FALSE(run.countdownCameraRendering);

  // The car in the lower middle: in front of the camera, centred across,
  // below the middle of the picture (viewport y counts up from the bottom).
  EXPECT_GT(run.carInView.z, 2.0f);
  EXPECT_NEAR(run.carInView.x, 0.5f, 0.15f);
  EXPECT_GT(run.carInView.y, 0.1f);
  EXPECT_LT(run.carInView.y, 0.5f);

  const Box lowerMiddle = Part(0.3f, 0.5f, 0.7f, 0.95f);
  EXPECT_GT(Count(img, lowerMiddle, CarRed), lowerMiddle.area() / 20) << "the car's paint";
  const Box lower = Part(0, 0.5f, 1, 1);
  EXPECT_GT(Count(img, lower, RoadGrey), lower.area() * 3 / 10) << "the road in the lower half";
  // Sky above, road below: the picture is not a flat field of one colour.
  EXPECT_GT(BrightnessSpread(img, Part(0, 0, 1, 1)), 0.08f);
}

}  // namespace
