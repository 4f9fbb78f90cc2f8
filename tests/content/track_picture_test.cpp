// What a player would see from above: every shipped track drawn by the
// renderer shows its road where the centre line runs and grass around it.
// Runs in a real window (a virtual display in CI).
#include "content/builder/scene/track_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/track_object.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "tests/support/engine_test.h"
#include "tests/support/picture_window.h"

using namespace content;

namespace {

// Renders each track in the catalogue into a 400 by 300 window and judges the result by pixel
// colour. SetUp opens the window whose renderer does the drawing; the test then registers and
// loads a scene built from the track, runs two frames and captures a bitmap. That bitmap is read
// twice, at the projected track stations and on a coarse grid over the whole picture, with the
// same road test applied both times.
constexpr int kWidth = 400, kHeight = 300;

// The spread between the strongest and weakest channel stands for greyness: (0.30, 0.30, 0.32)
// passes with 0.02, while a dark green (0.1, 0.3, 0.1) fails with 0.2.
bool RoadLike(const engine::Color& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi < 0.5f && hi - lo < 0.08f;  // dark and grey
}
// Compares channels by ratio, so brightness does not matter; a pure grey or black pixel fails
// because green must lead by over 5 %.
bool GrassLike(const engine::Color& c) { return c.g > c.r * 1.05f && c.g > c.b * 1.05f; }

class ContentPicture : public EngineTest, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override {
    // Skipping here keeps the test body from running, so it may rely on window_ being set.
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
    setenv("RACER_AUDIO", "null", 0);
    std::string error;
    window_ = engine::GameWindow::Open(PictureWindowOptions(kWidth, kHeight), &error);
    ASSERT_NE(window_, nullptr) << error;
  }
  void TearDown() override { window_.reset(); }
  std::unique_ptr<engine::GameWindow> window_;
};

TEST_P(ContentPicture, TrackSeenFromAboveShowsItsRoadAlongTheCentreLine) {
  GameContent& content = GameContent::Instance();
  const BuiltTrack& track = content.track(GetParam());
  engine::Camera* camera = nullptr;
  // The builder captures locals by reference, so the scene has to be loaded before this test
  // returns.
  engine::SceneManager::RegisterScene("Picture", [&](engine::Scene& scene) {
    BuildLevelObject(scene, track, "Level");
    AddPictureLight(scene);
    // Without the cast the integer division would give an aspect of 1 instead of 1.33.
    camera = AddTopDownCamera(scene, track.layout, static_cast<float>(kWidth) / kHeight);
  });
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Picture"));
  for (int i = 0; i < 2; ++i) engine::FrameLoop::Frame(1.0f / 60.0f);
  const engine::Bitmap picture = window_->renderer().Capture();
  ASSERT_EQ(picture.width, kWidth);

  // The road is where the centre line is...
  int onRoad = 0, samples = 0;
  const auto& stations = track.layout.stations();
  for (size_t i = 0; i < stations.size(); i += 10) {
    const engine::Vector3 p = camera->WorldToScreenPoint(stations[i].center);
    // Screen points count y up from the bottom and bitmap rows count down from the top, so screen
    // y 0 becomes row 299.
    const int x = static_cast<int>(p.x), y = kHeight - 1 - static_cast<int>(p.y);
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
    ++samples;
    onRoad += RoadLike(picture.GetPixel(x, y)) ? 1 : 0;
  }
  ASSERT_GT(samples, 20);
  // Integer arithmetic: 21 samples give a limit of 16, so at least 17 must look like road.
  EXPECT_GT(onRoad, samples * 8 / 10);
  // ...and the land round it is green or sandy, not road.
  int road = 0, grass = 0;
  for (int y = 0; y < kHeight; y += 3)
    for (int x = 0; x < kWidth; x += 3) {
      const engine::Color c = picture.GetPixel(x, y);
      road += RoadLike(c) ? 1 : 0;
      grass += GrassLike(c) ? 1 : 0;
    }
  const int total = (kWidth / 3 + 1) * (kHeight / 3 + 1);
  EXPECT_GT(road, total / 100);
  EXPECT_LT(road, total / 3);
  const std::string& environment = track.layout.data().environment;
  if (environment != "desert" && environment != "coast") {
    EXPECT_GT(grass, total / 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, ContentPicture,
    ::testing::Range<size_t>(0, GameContent::Instance().catalogue().tracks.size()),
    [](const auto& info) {
      return GameContent::Instance().catalogue().tracks[info.param].entry.sceneName;
    });

}  // namespace
