// The calendar of daily rewards as a player sees it, in a real window (a
// virtual display in CI): today's card lit, the others locked; after the
// claim the card turns claimed and the collect panel shows over it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/data_directory.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/bitmap.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_query.h"
#include "menu/menu_scene.h"
#include "race/core/player_data.h"
#include "race/core/race_links.h"
#include "shell/game/game_manager.h"
#include "shell/rewards/daily_rewards_panel.h"
#include "shell/save/zenn_save_load.h"
#include "shell/screens/shell_screens.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/support/engine_test.h"
#include "tests/support/picture_window.h"

namespace {

// Renders the menu into an actual window, captures the frame and judges each reward card by the
// colour of its pixels, not by its label. SetUp prepares a temporary save, installs the shell's
// parts and loads the menu scene, in that order. The test then runs frames, captures, claims, and
// captures again. CardShare finds a card by its object name and measures it in the capture, and
// the panel supplies the colours to compare with.
constexpr int kWidth = 1280, kHeight = 720;

// Each channel may differ by less than 0.08 on a 0 to 1 scale, about 20 steps of 255; alpha is not
// compared.
bool Near(const engine::Color& a, const engine::Color& b) {
  return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f;
}

class CalendarPictureTest : public EngineTest {
 protected:
  void SetUp() override {
    // Skipping here leaves SetUp and the test body does not run. TearDown still does, with window_
    // null, so it must cope with that.
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
    // Set before the scene loads, because the test expects the calendar to be open without any
    // tap.
    engine::PlayerPrefs::SetInt("WELCOME_REWARD", 1);
    engine::DataDirectory::SetOverride(dir_.path());
    GameManager::Instance();
    SaveData::SetInstance(SaveData{});
    Zenn_SaveLoad::LoadProgress();
    InstallShellScreens();
    RegisterMenuScene();
    std::string error;
    window_ = engine::GameWindow::Open(PictureWindowOptions(kWidth, kHeight), &error);
    ASSERT_NE(window_, nullptr) << error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kMenuSceneName));
  }
  void TearDown() override {
    window_.reset();
    // The link is static and would stay set for later tests in the same process.
    MenuSceneLinks::addShellParts = nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(1.0f / 30.0f);
  }
  // The share of a card's left edge strip (no text there) drawn in `c`.
  float CardShare(const engine::Bitmap& img, int day, const engine::Color& c) {
    // Gives the share of sampled pixels that match, from 0 to 1. A card that is not found gives 0,
    // so the caller's check fails instead of the test crashing.
    engine::GameObject* card = engine::GameObject::Find("Day " + std::to_string(day) + " Card");
    if (!card) return 0.0f;
    auto* rt = card->GetComponent<engine::RectTransform>();
    const engine::Rect r = rt->rect();
    // The strip runs from 3 to 12 units inside the left edge and over the middle 40% of the
    // height, clear of the card's border and corners.
    const engine::Vector2 lo = rt->LocalToScreen({r.x + 3.0f, r.y + r.height * 0.3f});
    const engine::Vector2 hi = rt->LocalToScreen({r.x + 12.0f, r.y + r.height * 0.7f});
    int hit = 0, all = 0;
    // Screen y grows upwards but bitmap rows grow downwards, so the higher corner gives the first
    // row. With lo.y = 200 and hi.y = 300 the rows run from 419 to 519.
    for (int y = kHeight - 1 - static_cast<int>(hi.y); y <= kHeight - 1 - static_cast<int>(lo.y);
         ++y)
      for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x, ++all)
        if (Near(img.GetPixel(x, y), c)) ++hit;
    return all ? static_cast<float>(hit) / static_cast<float>(all) : 0.0f;
  }
  test::TempDir dir_;
  std::unique_ptr<engine::GameWindow> window_;
};

TEST_F(CalendarPictureTest, TodayIsLitTheRestLockedAndAClaimTurnsItClaimed) {
  Frames(10);
  DailyRewardsPanel* panel = engine::FindObjectOfType<DailyRewardsPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->shown());
  const engine::Bitmap before = window_->renderer().Capture();
  EXPECT_GT(CardShare(before, 1, panel->unclaimedAvailableColor), 0.8f) << "today's card";
  for (int day = 2; day <= 7; ++day)
    EXPECT_GT(CardShare(before, day, panel->lockedColor), 0.8f) << "day " << day;

  ASSERT_TRUE(engine::UiQuery::TapButton("Claim Button"));
  Frames(2);
  // The collect panel is answered before the second capture, so the cards are sampled after it has
  // been dealt with.
  ASSERT_TRUE(engine::UiQuery::TapButton("Collect Button"));
  Frames(2);
  const engine::Bitmap after = window_->renderer().Capture();
  EXPECT_GT(CardShare(after, 1, panel->claimedColor), 0.8f) << "claimed";
  EXPECT_GT(CardShare(after, 2, panel->lockedColor), 0.8f) << "tomorrow stays locked";
}

}  // namespace
