// What a player sees of the tournament's screens in a real window (a
// virtual display in CI): the menu's cards with their trophies and figures,
// and the bracket half-way with the decided quarter-finals drawn. Checked by
// colours in parts of the picture, not pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/render/window.h"
#include "engine/time/frame_loop.h"
#include "tests/support/picture_window.h"
#include "tournament/tools/tournament_scenes_pictures.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Area {
  float x0, y0, x1, y1;  // fractions of the picture from the top-left
};

double Share(const engine::Bitmap& img, Area a,
             const std::function<bool(const engine::Color&)>& is) {
  int n = 0, all = 0;
  for (int y = static_cast<int>(a.y0 * img.height); y < static_cast<int>(a.y1 * img.height); ++y)
    for (int x = static_cast<int>(a.x0 * img.width); x < static_cast<int>(a.x1 * img.width);
         ++x, ++all)
      if (is(img.GetPixel(x, y))) ++n;
  return all ? static_cast<double>(n) / all : 0.0;
}

// The trophies' metals: bronze, silver, gold.
bool Bronze(const engine::Color& c) {
  return c.r > 0.55f && c.g > 0.3f && c.g < 0.75f * c.r && c.b < 0.5f * c.r;
}
bool Silver(const engine::Color& c) {
  return c.r > 0.6f && std::abs(c.r - c.g) < 0.08f && std::abs(c.g - c.b) < 0.1f;
}
bool Gold(const engine::Color& c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.45f; }
// White and near-white text.
bool Light(const engine::Color& c) { return std::min({c.r, c.g, c.b}) > 0.75f; }
// The cards' and boxes' dark slate.
bool BoxGrey(const engine::Color& c) {
  return c.r > 0.06f && c.r < 0.22f && c.b >= c.r && c.b - c.r < 0.14f && c.g >= c.r - 0.02f &&
         c.g <= c.b + 0.02f;
}

class TournamentPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    window_ = engine::GameWindow::Open(PictureWindowOptions(kWidth, kHeight), &error);
    if (!window_) {
      skip_ = "no window: " + error;
      return;
    }
    ok_ = CaptureTournamentScenes(*window_, pictures_, false, 1.0f / 20.0f);
    engine::FrameLoop::Reset();
  }
  static void TearDownTestSuite() { window_.reset(); }
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_TRUE(ok_) << pictures_.error;
  }
  static inline std::unique_ptr<engine::GameWindow> window_;
  static inline TournamentScenePictures pictures_;
  static inline bool ok_ = false;
  static inline std::string skip_;
};

TEST_F(TournamentPictureTest, TheCardsShowTheirTrophiesFiguresAndTheSelection) {
  const engine::Bitmap& img = pictures_.selection;
  ASSERT_FALSE(img.empty());
  // Three cards side by side, each trophy in its metal, in the upper half
  // of its card.
  EXPECT_GT(Share(img, {0.17f, 0.25f, 0.36f, 0.52f}, Bronze), 0.05);
  EXPECT_GT(Share(img, {0.41f, 0.25f, 0.59f, 0.52f}, Silver), 0.05);
  EXPECT_GT(Share(img, {0.64f, 0.25f, 0.83f, 0.52f}, Gold), 0.05);
  // Titles at the top of the cards and the figures at their foot.
  EXPECT_GT(Share(img, {0.41f, 0.2f, 0.59f, 0.27f}, Gold), 0.01);
  EXPECT_GT(Share(img, {0.41f, 0.58f, 0.59f, 0.72f}, Light), 0.004);
  EXPECT_GT(Share(img, {0.1f, 0.3f, 0.3f, 0.7f}, BoxGrey), 0.3);
  // The second card is the selected one: its frame, and none round the first.
  EXPECT_GT(Share(img, {0.3672f, 0.25f, 0.3695f, 0.75f}, Gold), 0.8);
  EXPECT_LT(Share(img, {0.082f, 0.25f, 0.0855f, 0.75f}, Gold), 0.05);
}

TEST_F(TournamentPictureTest, TheBracketHalfWayShowsTheDecidedMatches) {
  const engine::Bitmap& img = pictures_.bracket;
  ASSERT_FALSE(img.empty());
  // The four quarter-final boxes at the sides, the trophy in the middle.
  for (Area box : {Area{0.05f, 0.22f, 0.2f, 0.36f}, Area{0.05f, 0.64f, 0.2f, 0.78f},
                   Area{0.8f, 0.22f, 0.95f, 0.36f}, Area{0.8f, 0.64f, 0.95f, 0.78f}}) {
    EXPECT_GT(Share(img, box, BoxGrey), 0.3);
    // Names in white and the winner's badge or state line in gold.
    EXPECT_GT(Share(img, box, Light), 0.005);
    EXPECT_GT(Share(img, box, Gold), 0.005);
  }
  EXPECT_GT(Share(img, {0.44f, 0.24f, 0.56f, 0.42f}, Bronze), 0.05);
  // The semi-final boxes are there too.
  EXPECT_GT(Share(img, {0.24f, 0.44f, 0.36f, 0.58f}, BoxGrey), 0.3);
  EXPECT_GT(Share(img, {0.64f, 0.44f, 0.76f, 0.58f}, BoxGrey), 0.3);
}

}  // namespace
