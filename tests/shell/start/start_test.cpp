// The way the game starts: the consent screen, the splash with the save
// file and the first-run language screen, then the menu; and the fader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_simulator.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ad_service.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/time/frame_pacing.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "menu/menu_scene.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "shell/ads/zenn_ads_manager.h"
#include "shell/game/game_manager.h"
#include "shell/save/zenn_save_load.h"
#include "shell/services/analytics_events.h"
#include "shell/start/screen_fader.h"
#include "shell/start/start_scenes.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/support/engine_test.h"

namespace {

namespace fs = std::filesystem;

// Walks the game's start scene by scene, from the consent screen through the splash to the menu,
// and checks what each step stores, starts and shows. SetUp registers the scenes so they can be
// loaded by name, and points saves and analytics at a temporary directory. Tests enter at the
// consent or the splash scene and let frames carry the game on. Answers are kept in preferences
// and the language in the save file, so a later start in the same test can be compared with the
// first.
class StartTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1280, 720);
    engine::DataDirectory::SetOverride(dir_.path());
    GameManager::Instance();
    SaveData::SetInstance(SaveData{});
    RegisterMenuScene();
    RegisterStartScenes();
    // These are static. Known starting values make sure that the 300 and NeverSleep checked later
    // were set by the splash.
    engine::FramePacing::targetFrameRate = -1;
    engine::FramePacing::sleepTimeout = engine::FramePacing::SystemSetting;
  }
  static void Frames(int n) {
    // One frame is 0.02 s, so 50 frames make one second; the waits in these tests are counted on
    // that.
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(0.02f);
  }
  static std::string Active() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }
  // Frames until the named scene is active (at most `limit`); the frames run.
  static int FramesUntil(const std::string& scene, int limit = 2000) {
    // The scene is checked before each frame, so one that is already active gives 0. -1 means it
    // did not come within the limit, which is 40 s for the default of 2000 frames.
    for (int i = 0; i < limit; ++i) {
      if (Active() == scene) return i;
      Frames(1);
    }
    return -1;
  }
  static bool Shown(const std::string& object) {
    engine::GameObject* go = engine::GameObject::Find(object);
    return go && go->activeInHierarchy();
  }
  bool AnalyticsFileHas(const std::string& text) const {
    return test::ReadFile(dir_ / "analytics.jsonl").find(text) != std::string::npos;
  }

  test::TempDir dir_;
};

TEST_F(StartTest, NoOnTheConsentScreenWithholdsConsentAndIsAskedAgain) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kConsentSceneName));
  Frames(2);
  EXPECT_TRUE(Shown("Consent Dialog"));
  ASSERT_TRUE(engine::UiQuery::TapButton("No Button"));
  Frames(2);
  // No key is written for a No, and that is what makes the next start ask again.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsFirsttime"));
  EXPECT_FALSE(AnalyticsEvents::isReady);
  ASSERT_NE(engine::Ads::Current(), nullptr);
  // Refusing consent does not stop the ads from starting; it only takes away the personalisation.
  EXPECT_TRUE(engine::Ads::Current()->initialized());
  EXPECT_FALSE(engine::Ads::Current()->personalised()) << "No: ads without personalisation";
  ASSERT_GE(FramesUntil(kMenuSceneName), 0);
  Frames(5);
  // The menu sent its start event: nothing of it is kept anywhere.
  EXPECT_FALSE(fs::exists(dir_ / "analytics.jsonl"));
  EXPECT_EQ(engine::Analytics::CurrentMemory(), nullptr) << "not even kept in memory";

  // The next start asks again.
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kConsentSceneName));
  Frames(2);
  EXPECT_TRUE(Shown("Consent Dialog"));
}

TEST_F(StartTest, YesIsStoredAndTheMenuRecordsItsEvents) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kConsentSceneName));
  Frames(2);
  ASSERT_TRUE(engine::UiQuery::TapButton("Yes Button"));
  Frames(2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IsFirsttime"), 1);
  EXPECT_TRUE(AnalyticsEvents::isReady);
  EXPECT_TRUE(engine::Ads::Current()->personalised());
  // Waits for the menu because its start event is the one looked for in the analytics file.
  ASSERT_GE(FramesUntil(kMenuSceneName), 0);
  Frames(5);
  EXPECT_TRUE(AnalyticsFileHas("\"event\":\"main_menu_started\""));
}

// A keyboard or pad player meets the consent screen first: Yes holds the
// focus, Enter answers it, and the language screen takes the focus too.
TEST_F(StartTest, TheKeyboardAnswersTheConsentAndTheLanguageScreens) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kConsentSceneName));
  Frames(2);
  ASSERT_NE(engine::EventSystem::currentSelectedGameObject(), nullptr);
  EXPECT_EQ(engine::EventSystem::currentSelectedGameObject()->name(), "Yes Button");
  engine::InputSimulator::KeyTap(engine::KeyCode::Return);
  Frames(3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IsFirsttime"), 1);
  // Waits at most 200 frames, or 4 s, since the splash shows the language screen only after a
  // delay.
  for (int i = 0; i < 200 && !Shown("Language Select Screen"); ++i) Frames(1);
  ASSERT_TRUE(Shown("Language Select Screen"));
  ASSERT_NE(engine::EventSystem::currentSelectedGameObject(), nullptr);
  EXPECT_EQ(engine::EventSystem::currentSelectedGameObject()->name(), "ChineseSimplified Button");
}

TEST_F(StartTest, AStoredYesGoesOnWithoutTheDialog) {
  engine::PlayerPrefs::SetInt("IsFirsttime", 1);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kConsentSceneName));
  Frames(2);
  EXPECT_FALSE(Shown("Consent Dialog"));
  EXPECT_TRUE(AnalyticsEvents::isReady);
  EXPECT_TRUE(engine::Ads::Current()->personalised()) << "a stored yes is consent";
  // Two frames are enough to pass the consent scene, and the services are already started by then.
  EXPECT_EQ(Active(), kSplashSceneName);
}

TEST_F(StartTest, TheFirstRunShowsTheLanguageScreenAndTheChoiceIsSaved) {
  engine::LogCapture log;
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kSplashSceneName));
  Frames(1);
  EXPECT_TRUE(log.Contains("New Game Creation Successful --> "));
  EXPECT_TRUE(GameManager::Instance().Initialized);
  EXPECT_TRUE(fs::exists(dir_ / "SavedGame.json"));
  engine::GameObject* version = engine::GameObject::Find("Version Text");
  ASSERT_NE(version, nullptr);
  // Only the label's start is compared, so the test does not depend on the version number.
  EXPECT_EQ(version->GetComponent<engine::Text>()->text.rfind("Current Version:  ", 0), 0u);
  EXPECT_EQ(engine::FramePacing::targetFrameRate, 300) << "the cap without vsync";
  EXPECT_EQ(engine::FramePacing::sleepTimeout, engine::FramePacing::NeverSleep);
  EXPECT_FALSE(Shown("Language Select Screen"));
  Frames(50);  // WaitTime / 2 = 1 s
  EXPECT_TRUE(Shown("Language Select Screen"));
  // The flag is already stored when the screen appears, before any language is chosen.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LANGUAGE_SELECTED"), 1);
  ASSERT_TRUE(engine::UiQuery::TapButton("English Button"));
  Frames(2);
  EXPECT_EQ(SaveData::Instance().language, Language::English);
  // The language is saved as a number, 10 for English, so renumbering the enum would change what
  // existing saves mean. The comma in the search keeps 100 from matching.
  EXPECT_NE(test::ReadFile(dir_ / "SavedGame.json").find("\"language\": 10,"), std::string::npos);
  ASSERT_GE(FramesUntil(kMenuSceneName), 0);

  // Back at the splash in the same process: the file is not loaded again,
  // and the language screen does not come back; the menu after WaitTime.
  log.Clear();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kSplashSceneName));
  // 1.2 s, past the one-second point at which the first run showed the language screen.
  Frames(60);
  EXPECT_FALSE(log.Contains("Game Load Successful"));
  EXPECT_FALSE(Shown("Language Select Screen"));
  const int more = FramesUntil(kMenuSceneName);
  EXPECT_GE(more, 0);
  EXPECT_EQ(SaveData::Instance().language, Language::English);
}

TEST_F(StartTest, TheSavedLanguageIsAppliedOnTheNextStart) {
  SaveData played;
  played.language = Language::Japanese;
  played.Coins = 12;
  SaveData::SetInstance(played);
  ASSERT_TRUE(Zenn_SaveLoad::SaveProgress());
  // Clears the values in memory after saving, so Japanese and the 12 coins can only come back from
  // the file.
  SaveData::SetInstance(SaveData{});
  // Marks the language as chosen, as an earlier run would have done, so the screen must stay away.
  engine::PlayerPrefs::SetInt("LANGUAGE_SELECTED", 1);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kSplashSceneName));
  Frames(1);
  EXPECT_EQ(SaveData::Instance().language, Language::Japanese);
  EXPECT_EQ(SaveData::Instance().Coins, 12);
  Frames(60);
  EXPECT_FALSE(Shown("Language Select Screen"));
}

TEST_F(StartTest, FadeInOutCoversActsAndRevealsOnRealTime) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kSplashSceneName));
  Frames(60);  // the splash's own 1 s fade-out is over
  ScreenFader* fader = ScreenFader::Instance.Get();
  ASSERT_NE(fader, nullptr);
  EXPECT_FALSE(fader->showing());
  engine::Time::timeScale = 0.0f;  // paused: the fade still runs
  // -1 stands for "not called yet", so a callback that does not run fails its time check below.
  double middleAt = -1, endAt = -1;
  const double start = engine::Time::unscaledTime;
  // The 2 s are split into one second to cover and one to reveal, with the 0.5 s hold between
  // them. The first callback is due when the hold ends, at 1 + 0.5 = 1.5 s, and the second at 2.5
  // s.
  fader->FadeInOut(
      2.0f, 0.5f, [&] { middleAt = engine::Time::unscaledTime - start; },
      [&] { endAt = engine::Time::unscaledTime - start; });
  Frames(50);
  EXPECT_NEAR(fader->alpha(), 1.0f, 1e-4f) << "covered after 1 s";
  // Within a frame or two of 0.02 s.
  Frames(30);
  EXPECT_NEAR(middleAt, 1.5, 0.05);
  Frames(60);
  EXPECT_NEAR(endAt, 2.5, 0.05);
  EXPECT_FALSE(fader->showing());
  // The time scale is global, so the pause is lifted before the test ends.
  engine::Time::timeScale = 1.0f;
}

}  // namespace
