// The four race environments as a player sees them, in a real window (a
// virtual display in CI): the first track's race scene in career mode with
// each environment chosen, seen during the countdown from just behind the
// player's car on the grid, with the race screen over it. Day has a bright blue sky, night a
// dark one with the road ahead lit by the car's headlights and the race
// screen's white texts still standing out, evening a warm horizon, and
// mountains a range of peaks on the horizon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "menu/environment/car_lamps.h"
#include "menu/environment/skybox_switcher.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "shell/game/game_manager.h"
#include "tests/support/picture_window.h"

namespace {

constexpr int kWidth = 960, kHeight = 540;

struct Box {
  int x0, y0, x1, y1;  // pixels from the top-left, end exclusive
};
Box Part(float x0, float y0, float x1, float y1) {
  return {static_cast<int>(x0 * kWidth), static_cast<int>(y0 * kHeight),
          static_cast<int>(x1 * kWidth), static_cast<int>(y1 * kHeight)};
}
engine::Color Mean(const engine::Bitmap& img, Box b) {
  double r = 0, g = 0, bl = 0;
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x, ++n) {
      const engine::Color c = img.GetPixel(x, y);
      r += c.r, g += c.g, bl += c.b;
    }
  return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(bl / n), 1};
}
float Luma(const engine::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
int Count(const engine::Bitmap& img, Box b, const std::function<bool(const engine::Color&)>& is) {
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      if (is(img.GetPixel(x, y))) ++n;
  return n;
}

struct Shot {
  engine::Bitmap picture;
  engine::Bitmap unlit;  // night only: the same view with the cars' lamps off
  int applied = 0;
  bool mountainRangeShown = false;
  bool lampLightsOn = false;
};

struct Shots {
  std::string error;
  std::map<EnvironmentEnum, Shot> by;
};

// Behind and above the pole car, looking down the road past it.
void WatchFromBehind(engine::GameObject& car) {
  for (engine::Camera* c : engine::FindObjectsOfType<engine::Camera>()) c->SetEnabled(false);
  engine::Transform* t = car.transform();
  auto* go = engine::GameObject::Create("Test Camera");
  go->transform()->SetPosition(t->position() - t->forward() * 7.0f + engine::Vec3::up * 2.6f);
  go->transform()->LookAt(t->position() + t->forward() * 14.0f);
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<engine::Camera>();
  cam->fieldOfView = 60.0f;
  cam->farClipPlane = 1500.0f;
}

void Take(Shots& shots) {
  setenv("RACER_AUDIO", "null", 0);
  std::unique_ptr<engine::GameWindow> window =
      engine::GameWindow::Open(PictureWindowOptions(kWidth, kHeight), &shots.error);
  if (!window) return;
  const content::ContentCatalogue& catalogue = content::GameContent::Instance().catalogue();
  for (EnvironmentEnum env : {EnvironmentEnum::DAY, EnvironmentEnum::NIGHT,
                              EnvironmentEnum::EVENING, EnvironmentEnum::MOUNTAINS}) {
    engine::FrameLoop::Reset();
    engine::SceneManager::ClearRegistry();
    engine::PlayerPrefs::UseMemory();
    engine::Random::InitState(3);
    RaceEvents::ClearAll();
    GameManager::ResetForTests();
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    GameManager::Instance().currentSelectedEnvironment = env;
    const auto& track = catalogue.tracks.front();
    engine::PlayerPrefs::SetInt("SelectedTrack", 0);
    engine::PlayerPrefs::SetInt("TrackIndex", 0);
    engine::PlayerPrefs::SetInt("PlayerVehicleIndex", 0);
    engine::PlayerPrefs::SetString("PlayerVehicle", catalogue.vehicles.front().entry.resourceName);
    engine::PlayerPrefs::SetString("RaceType", track.entry.raceType);
    engine::PlayerPrefs::SetString("AiDifficulty", track.entry.aiDifficulty);
    engine::PlayerPrefs::SetInt("Opponents", 5);
    engine::PlayerPrefs::SetInt("Laps", 1);
    content::RegisterRaceScenes();
    if (!engine::SceneManager::LoadSceneNow(track.entry.sceneName)) {
      shots.error = "the race scene of track 1 did not load";
      return;
    }
    // Past the starting grid's list and the fade, into the countdown.
    std::string shown;
    RaceEvents::countdownText.Subscribe(nullptr, [&shown](const std::string& t) { shown = t; });
    for (float t = 0.0f; t < 20.0f && shown != "3"; t += 1.0f / 20.0f)
      engine::FrameLoop::Frame(1.0f / 20.0f);
    RaceEvents::countdownText.Unsubscribe(nullptr);
    if (shown != "3") {
      shots.error = "the countdown never began";
      return;
    }
    for (int i = 0; i < 6; ++i) engine::FrameLoop::Frame(1.0f / 20.0f);
    RaceManager* race = RaceManager::instance.Get();
    engine::GameObject* player = race ? race->GetSpawnedPlayer() : nullptr;
    if (!player) {
      shots.error = "no player's car on the grid";
      return;
    }
    WatchFromBehind(*player);
    engine::FrameLoop::Frame(1.0f / 30.0f);
    Shot& shot = shots.by[env];
    shot.picture = window->renderer().Capture();
    if (auto* switcher = engine::FindObjectOfType<SkyboxSwitcher>())
      shot.applied = switcher->appliedEnvironment();
    for (const auto& go : engine::SceneManager::GetActiveScene()->objects()) {
      if (go->name() == "Mountain Range" && go->activeInHierarchy()) shot.mountainRangeShown = true;
      if (go->name() == "Lamp Lights" && go->activeInHierarchy()) shot.lampLightsOn = true;
    }
    if (env == EnvironmentEnum::NIGHT) {
      CarLamps::SetAll(*engine::SceneManager::GetActiveScene(), false);
      shot.unlit = window->renderer().Capture();
    }
  }
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
  RaceEvents::ClearAll();
  GameManager::ResetForTests();
}

const Shots& All() {
  static const std::unique_ptr<Shots> shots = [] {
    auto s = std::make_unique<Shots>();
    Take(*s);
    if (const char* dir = std::getenv("RACER_TEST_PICTURES"))
      for (const auto& [env, shot] : s->by) {
        static const char* const names[] = {"", "day", "night", "evening", "mountains"};
        shot.picture.SavePng(std::string(dir) + "/environment_" + names[static_cast<int>(env)] +
                             ".png");
      }
    return s;
  }();
  return *shots;
}

class EnvironmentPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_TRUE(All().error.empty()) << All().error;
    ASSERT_EQ(All().by.size(), 4u);
  }
  static const Shot& Of(EnvironmentEnum env) { return All().by.at(env); }
};

const Box kSky = Part(0.3f, 0.02f, 0.7f, 0.12f);

TEST_F(EnvironmentPicture, EachRaceAppliesTheChosenEnvironment) {
  for (EnvironmentEnum env : {EnvironmentEnum::DAY, EnvironmentEnum::NIGHT,
                              EnvironmentEnum::EVENING, EnvironmentEnum::MOUNTAINS})
    EXPECT_EQ(Of(env).applied, static_cast<int>(env));
  EXPECT_TRUE(Of(EnvironmentEnum::NIGHT).lampLightsOn);
  EXPECT_FALSE(Of(EnvironmentEnum::DAY).lampLightsOn);
  EXPECT_TRUE(Of(EnvironmentEnum::MOUNTAINS).mountainRangeShown);
  EXPECT_FALSE(Of(EnvironmentEnum::DAY).mountainRangeShown);
}

TEST_F(EnvironmentPicture, DaySkyIsBrightBlueAndNightSkyIsDark) {
  const engine::Color day = Mean(Of(EnvironmentEnum::DAY).picture, kSky);
  EXPECT_GT(Luma(day), 0.4f);
  EXPECT_GT(day.b, day.r + 0.1f);
  const engine::Color night = Mean(Of(EnvironmentEnum::NIGHT).picture, kSky);
  EXPECT_LT(Luma(night), 0.12f);
  // The whole night picture is dark, not only its sky.
  EXPECT_LT(Luma(Mean(Of(EnvironmentEnum::NIGHT).picture, Part(0, 0, 1, 1))),
            0.5f * Luma(Mean(Of(EnvironmentEnum::DAY).picture, Part(0, 0, 1, 1))));
}

TEST_F(EnvironmentPicture, EveningHorizonIsWarmAndMountainsShowPeaks) {
  // Just above the horizon (the road runs to it at about 45% of the height).
  const Box horizon = Part(0.0f, 0.25f, 1.0f, 0.33f);
  const engine::Color evening = Mean(Of(EnvironmentEnum::EVENING).picture, horizon);
  EXPECT_GT(evening.r, evening.b + 0.1f);
  // The peaks stand darker than the day's sky over the same band.
  const float mountains = Luma(Mean(Of(EnvironmentEnum::MOUNTAINS).picture, horizon));
  const float day = Luma(Mean(Of(EnvironmentEnum::DAY).picture, horizon));
  EXPECT_LT(mountains, day - 0.05f);
}

TEST_F(EnvironmentPicture, AtNightTheHeadlightsLightTheRoadAheadOfTheCar) {
  const Shot& night = Of(EnvironmentEnum::NIGHT);
  // The road a few metres ahead of the car, above it in the picture.
  const Box ahead = Part(0.40f, 0.52f, 0.60f, 0.60f);
  const float lit = Luma(Mean(night.picture, ahead));
  const float dark = Luma(Mean(night.unlit, ahead));
  EXPECT_GT(lit, dark + 0.08f) << "lit " << lit << ", lamps off " << dark;
  EXPECT_GT(lit, 1.6f * dark);
}

TEST_F(EnvironmentPicture, AtNightTheRaceScreenTextsStandOutFromTheScene) {
  const engine::Bitmap& img = Of(EnvironmentEnum::NIGHT).picture;
  // The place and time read-outs at the top left, white on the dark scene.
  const Box corner = Part(0.0f, 0.0f, 0.25f, 0.35f);
  const int white = Count(img, corner, [](const engine::Color& c) {
    return std::min({c.r, c.g, c.b}) > 0.8f;
  });
  const int dark = Count(img, corner, [](const engine::Color& c) { return Luma(c) < 0.2f; });
  EXPECT_GT(white, 60);
  EXPECT_GT(dark, white) << "the texts' surroundings are dark, so they stand out";
}

}  // namespace
