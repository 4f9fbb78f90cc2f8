// What a player sees of the garage, in a real window (a virtual display in
// CI): the main screen with the title, the mode buttons, the car on the
// turntable and the balance; the showroom of vehicle select with the car
// turning and the stat bars eased to the car's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/bitmap.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_theme.h"
#include "menu/menu_manager.h"
#include "menu/menu_scene.h"
#include "race/core/player_data.h"
#include "shell/game/game_manager.h"
#include "tests/support/engine_test.h"
#include "tests/support/picture_window.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;

struct Box {
  float x0, y0, x1, y1;  // fractions of the picture from the top-left
};
int Count(const engine::Bitmap& img, Box b, const std::function<bool(const engine::Color&)>& is) {
  int n = 0;
  for (int y = static_cast<int>(b.y0 * img.height); y < static_cast<int>(b.y1 * img.height); ++y)
    for (int x = static_cast<int>(b.x0 * img.width); x < static_cast<int>(b.x1 * img.width); ++x)
      if (is(img.GetPixel(x, y))) ++n;
  return n;
}
bool White(const engine::Color& c) { return std::min({c.r, c.g, c.b}) > 0.85f; }
// Within a little of a colour of the UI theme (buttons, bar fills, the
// balance).
std::function<bool(const engine::Color&)> Themed(const char* name) {
  const engine::Color t = engine::UiTheme::Current().color(name);
  return [t](const engine::Color& c) {
    return std::abs(c.r - t.r) < 0.1f && std::abs(c.g - t.g) < 0.1f && std::abs(c.b - t.b) < 0.1f;
  };
}
// Formula Car 1's red paint, lit or shaded.
bool CarRed(const engine::Color& c) { return c.r > 0.25f && c.r > 2.2f * c.g && c.r > 2.2f * c.b; }

class MenuPictureTest : public EngineTest {
 protected:
  void SetUp() override {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
    engine::PlayerPrefs::SetInt("WELCOME_REWARD", 1);
    engine::PlayerPrefs::SetInt("Currency", 12500);
    GameManager::Instance();
    RegisterMenuScene();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kMenuSceneName));
    std::string error;
    window_ = engine::GameWindow::Open(PictureWindowOptions(kWidth, kHeight), &error);
    ASSERT_NE(window_, nullptr) << error;
  }
  void TearDown() override { window_.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(1.0f / 30.0f);
  }
  engine::Bitmap Capture() { return window_->renderer().Capture(); }
  std::unique_ptr<engine::GameWindow> window_;
};

TEST_F(MenuPictureTest, TheMainScreenShowsTitleButtonsBalanceAndTheCar) {
  Frames(10);
  const engine::Bitmap img = Capture();
  ASSERT_EQ(img.width, kWidth);
  EXPECT_GT(Count(img, {0.04f, 0.12f, 0.32f, 0.27f}, White), 400) << "the title, upper left";
  EXPECT_GT(Count(img, {0.05f, 0.45f, 0.36f, 0.52f}, Themed("button")), 3000)
      << "the Career button";
  EXPECT_GT(Count(img, {0.78f, 0.0f, 0.88f, 0.09f}, Themed("accent")), 60)
      << "the balance, top right";
  EXPECT_GT(Count(img, {0.38f, 0.3f, 0.76f, 0.75f}, CarRed), 1500) << "the car on the turntable";
}

TEST_F(MenuPictureTest, TheShowroomTurnsTheCarAndEasesTheStatBars) {
  MenuManager* m = MenuManager::instance.Get();
  ASSERT_NE(m, nullptr);
  m->rotateSpeed = 40.0f;
  ASSERT_TRUE(engine::UiQuery::TapButton("Career Button"));
  Frames(2);
  ASSERT_EQ(m->state, MenuManager::State::VehicleSelect);
  Frames(3);
  const float early = m->speed->fillAmount();
  Frames(90);  // three seconds
  const engine::Bitmap first = Capture();
  EXPECT_LT(early, 0.5f * m->menuVehicles[0].speed) << "the bars start low and ease up";
  EXPECT_NEAR(m->speed->fillAmount(), m->menuVehicles[0].speed, 0.01f);
  // The speed bar drawn: filled over its value's share of the bar, dim after
  // (its row across the middle, where the window shows it).
  engine::GameObject* barObject = engine::GameObject::Find("SPEED Bar");
  ASSERT_NE(barObject, nullptr);
  auto* rt = barObject->GetComponent<engine::RectTransform>();
  const engine::Rect r = rt->rect();
  const engine::Vector2 left = rt->LocalToScreen({r.x, r.y + r.height * 0.5f});
  const engine::Vector2 right = rt->LocalToScreen({r.x + r.width, r.y + r.height * 0.5f});
  const int row = kHeight - 1 - static_cast<int>(left.y);
  const auto fill = Themed("fill");
  int filled = 0, across = 0;
  for (int x = static_cast<int>(left.x) + 1; x < static_cast<int>(right.x) - 1; ++x, ++across)
    if (fill(first.GetPixel(x, row))) ++filled;
  ASSERT_GT(across, 20);
  EXPECT_NEAR(static_cast<float>(filled) / static_cast<float>(across), m->menuVehicles[0].speed,
              0.05f);
  const int red = Count(first, {0.36f, 0.3f, 0.78f, 0.72f}, CarRed);
  EXPECT_GT(red, 1500) << "the car on the turntable";
  Frames(45);
  const engine::Bitmap later = Capture();
  int changed = 0;
  for (int y = static_cast<int>(0.3f * kHeight); y < static_cast<int>(0.72f * kHeight); ++y)
    for (int x = static_cast<int>(0.36f * kWidth); x < static_cast<int>(0.78f * kWidth); ++x)
      if (CarRed(first.GetPixel(x, y)) != CarRed(later.GetPixel(x, y))) ++changed;
  EXPECT_GT(changed, red / 10) << "the turntable turned the car";
}

}  // namespace
