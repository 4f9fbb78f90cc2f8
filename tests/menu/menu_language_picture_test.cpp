// The garage's main screen in Chinese, English and Arabic, in a real window
// (a virtual display in CI): the mode buttons read their language (OCR with
// tesseract's eng / chi_sim / ara data when installed), Arabic is drawn with
// joined letters from the fallback face, and switching the language on the
// open screen re-renders it without a reload.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/random.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/bitmap.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/ui_query.h"
#include "menu/menu_scene.h"
#include "shell/game/game_manager.h"
#include "tests/support/engine_test.h"
#include "tests/support/picture_window.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

bool HaveOcr(const char* language) {
  const std::string cmd = std::string("tesseract --list-langs 2>/dev/null | grep -qx ") + language;
  return std::system(cmd.c_str()) == 0;
}

// The light text of a part of the picture as black on white, read by
// tesseract in `language`; "" when it or its data is missing.
std::string Read(const engine::Bitmap& img, int x0, int y0, int x1, int y1, const char* language) {
  if (!HaveOcr(language)) return "";
  engine::Bitmap ink(x1 - x0, y1 - y0);
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x) {
      const engine::Color c = img.GetPixel(x0 + x, y0 + y);
      ink.SetPixel(
          x, y, std::min({c.r, c.g, c.b}) > 0.7f ? engine::Color::Black() : engine::Color::White());
    }
  const std::string png = "/tmp/racer-lang-" + std::to_string(::getpid()) + ".png";
  ink.SavePng(png);
  const std::string cmd =
      "OMP_THREAD_LIMIT=1 tesseract " + png + " - -l " + language + " --psm 6 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  std::remove(png.c_str());
  std::erase_if(out, [](char c) { return c == ' ' || c == '\n'; });
  return out;
}

int WhitePixels(const engine::Bitmap& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const engine::Color c = img.GetPixel(x, y);
      if (std::min({c.r, c.g, c.b}) > 0.8f) ++n;
    }
  return n;
}

class MenuLanguagePictureTest : public EngineTest {
 protected:
  void SetUp() override {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
    engine::PlayerPrefs::SetInt("WELCOME_REWARD", 1);
    GameManager::Instance();
    RegisterMenuScene();
    engine::Localization::Instance().SetCurrentLanguage("ChineseSimplified");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kMenuSceneName));
    std::string error;
    window_ = engine::GameWindow::Open(PictureWindowOptions(kWidth, kHeight), &error);
    ASSERT_NE(window_, nullptr) << error;
  }
  void TearDown() override {
    window_.reset();
    engine::Localization::Instance().SetCurrentLanguage("ChineseSimplified");
  }
  engine::Bitmap Shot(const std::string& name) {
    for (int i = 0; i < 6; ++i) engine::FrameLoop::Frame(1.0f / 30.0f);
    engine::Bitmap img = window_->renderer().Capture();
    if (const char* dir = std::getenv("RACER_SCREENSHOTS"))
      img.SavePng(std::string(dir) + "/" + name);
    return img;
  }
  std::unique_ptr<engine::GameWindow> window_;
};

TEST_F(MenuLanguagePictureTest, TheMainScreenInEachLanguageSwitchedOnTheOpenScreen) {
  struct Case {
    const char* language;
    const char* ocr;
    const char* career;  // the Career button's label
    const char* file;
  };
  const Case cases[] = {
      {"ChineseSimplified", "chi_sim", "生涯", "menu_main_chinese.png"},
      {"English", "eng", "CAREER", "menu_main_english.png"},
      {"Arabic", "ara", "المسيرة", "menu_main_arabic.png"},
  };
  // The Career button's rectangle on a 1280 x 720 screen.
  const int x0 = 64, y0 = 318, x1 = 466, y1 = 382;
  int previousInk = -1;
  for (const Case& c : cases) {
    ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(c.language));
    EXPECT_EQ(engine::UiQuery::TextOf("Career Button Label"), c.career) << c.language;
    const engine::Bitmap img = Shot(c.file);
    const int ink = WhitePixels(img, x0, y0, x1, y1);
    EXPECT_GT(ink, 150) << c.language << ": the label is drawn";
    EXPECT_NE(ink, previousInk) << c.language << ": the label changed with the language";
    previousInk = ink;
    const std::string read = Read(img, x0, y0, x1, y1, c.ocr);
    if (!read.empty()) {
      EXPECT_NE(read.find(c.career), std::string::npos) << c.language << ": " << read;
    }
  }
}

}  // namespace
