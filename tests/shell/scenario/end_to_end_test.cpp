// A player's first session from a fresh data directory, headless, through
// the shipped scenes and their buttons: consent (Yes), the splash and its
// language screen, the menu (the interstitial closed, the welcome reward,
// day 1 of the calendar), a career race driven by the computer, the
// results with the coins offer watched, and back to the menu. Then the same
// data directory started again, as a second run of the game would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/builder/scene/race_scene.h"
#include "engine/app/data_directory.h"
#include "engine/input/input.h"
#include "engine/input/input_simulator.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/local_ad_service.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_query.h"
#include "menu/menu_manager.h"
#include "menu/menu_scene.h"
#include "race/core/player_data.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race_ui/race_ui.h"
#include "shell/ads/zenn_ads_manager.h"
#include "shell/game/game_manager.h"
#include "shell/save/zenn_save_load.h"
#include "shell/screens/shell_screens.h"
#include "shell/services/analytics_events.h"
#include "shell/start/start_scenes.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/support/engine_test.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/car/vexa_settings.h"

namespace {

class EndToEndTest : public EngineTest {
 protected:
  void SetUp() override {
    setenv("RACER_AUDIO", "null", 0);
    StartProcess();
  }
  void TearDown() override { EndProcess(); }
  // What a start of the game sets up: the player's store in the data
  // directory, the process-wide state fresh, the scenes registered.
  void StartProcess() {
    engine::Input::Reset();
    engine::InputSimulator::SetTouchSupported(false);
    Vexa_Settings::Reset();
    engine::EventSystem::Reset();
    engine::Screen::SetSize(1280, 720);
    engine::Time::timeScale = 1.0f;
    engine::DataDirectory::SetOverride(dir_.path());
    ASSERT_EQ(engine::PlayerPrefs::OpenDefaultFile().outcome,
              engine::PrefsOpenResult::Outcome::Opened);
    PlayerData::currency = 0;
    AnalyticsEvents::Reset();
    Zenn_AdsManager::Reset();
    RaceEvents::ClearAll();
    RaceLinks::ResetAll();
    RaceUILinks::ResetAll();
    GameManager::ResetForTests();
    SaveData::SetInstance(SaveData{});
    InstallShellScreens();
    RegisterMenuScene();
    RegisterStartScenes();
  }
  void EndProcess() {
    engine::SceneManager::Shutdown();
    Zenn_AdsManager::Reset();
    AnalyticsEvents::Reset();
    MenuSceneLinks::addShellParts = nullptr;
    content::RaceSceneLinks::addShellParts = nullptr;
    RaceLinks::ResetAll();
    RaceUILinks::ResetAll();
    RaceEvents::ClearAll();
    engine::PlayerPrefs::UseMemory();
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::FrameLoop::Frame(0.02f);
      // The player's car is raced by the computer once it exists.
      if (RaceManager* race = RaceManager::instance.Get())
        if (engine::GameObject* p = race->GetSpawnedPlayer();
            p && !p->GetComponent<Vexa_AICarController>())
          HandToComputerDriver(*p);
    }
  }
  static std::string Active() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }
  static bool Shown(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  // Frames until `done` (at most `seconds` of them); the house ad's cards
  // that come on the way are closed with their button.
  static bool Until(const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.02f) {
      if (done()) return true;
      if (Shown("Ad Close Button") && !WatchingAd() &&
          engine::UiQuery::TapButton("Ad Close Button")) {
        Frames(2);  // the tap: down, then up and click
        t += 0.02f;
      }
      Frames(1);
    }
    return done();
  }
  static bool& WatchingAd() {
    static bool watching = false;
    return watching;
  }
  // Taps the named button once it can be reached, then runs two frames.
  static bool Press(const std::string& name, float within = 5.0f) {
    if (!Until(
            [&] {
              return engine::UiQuery::IsReachable(engine::GameObject::Find(name)) &&
                     (name == "Ad Close Button" || !Shown("Ad Card"));
            },
            within))
      return false;
    engine::UiQuery::TapButton(name);
    Frames(2);
    return true;
  }
  std::vector<std::string> AnalyticsEventsInFile() const {
    std::vector<std::string> names;
    std::istringstream lines(test::ReadFile(dir_ / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);)
      names.push_back(nlohmann::json::parse(line)["event"].get<std::string>());
    return names;
  }
  nlohmann::json SaveFile() const {
    return nlohmann::json::parse(test::ReadFile(dir_ / "SavedGame.json"));
  }

  test::TempDir dir_;
};

TEST_F(EndToEndTest, AFirstSessionFromConsentToARaceAndBackIsKeptForTheNextStart) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kConsentSceneName));
  ASSERT_TRUE(Press("Yes Button"));
  ASSERT_TRUE(Until([] { return Shown("Language Select Screen"); }, 3.0f));
  ASSERT_TRUE(Press("English Button"));
  ASSERT_TRUE(Until([] { return Active() == kMenuSceneName; }, 10.0f));
  Frames(2);

  // The menu: its interstitial closed on the way, the welcome, then day 1.
  ASSERT_TRUE(Press("Welcome Claim Button"));
  EXPECT_EQ(PlayerData::currency, kWelcomeReward);
  ASSERT_TRUE(Press("Daily Rewards Button"));
  ASSERT_TRUE(Press("Claim Button"));
  EXPECT_EQ(engine::UiQuery::TextOf("Text Info"), "你获得500 Coins");
  ASSERT_TRUE(Press("Collect Button"));
  ASSERT_TRUE(Press("Close Rewards Button"));
  const int beforeRace = kWelcomeReward + 500;
  EXPECT_EQ(PlayerData::currency, beforeRace);

  // A career race on the first track, driven by the computer.
  ASSERT_TRUE(Press("Career Button"));
  ASSERT_TRUE(Press("Select Vehicle Button"));
  ASSERT_TRUE(Press("Race Button"));
  ASSERT_TRUE(Until([] { return RaceManager::instance.Get() != nullptr; }, 30.0f));
  ASSERT_TRUE(Until(
      [] {
        const RaceManager* r = RaceManager::instance.Get();
        return r && r->raceState == RaceState::Complete;
      },
      900.0f));
  const int afterRace = PlayerData::currency;
  EXPECT_GE(afterRace, beforeRace) << "the race pays its place's reward";

  // The results: the coins offer watched to its end.
  ASSERT_TRUE(Press("Watch Ad Coins Button", 15.0f));
  ASSERT_TRUE(Shown("Ad Card"));
  WatchingAd() = true;
  Until([] { return false; }, 5.2f);
  WatchingAd() = false;
  ASSERT_TRUE(Press("Ad Close Button"));
  EXPECT_EQ(PlayerData::currency, afterRace + 1000);
  ASSERT_TRUE(Press("Next Button"));
  ASSERT_TRUE(Until([] { return Active() == kMenuSceneName; }, 30.0f));
  Frames(5);
  ASSERT_NE(MenuManager::instance.Get(), nullptr);
  EXPECT_EQ(MenuManager::instance->state, MenuManager::State::TrackSelect) << "Next: track select";

  // What the session left behind.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency"), afterRace + 1000);
  const nlohmann::json save = SaveFile();
  EXPECT_EQ(save["language"], 10) << "English";
  EXPECT_EQ(save["dailyRewardsData"]["rewards"][0]["isClaimed"], true);
  EXPECT_EQ(save["dailyRewardsData"]["rewards"][1]["isClaimed"], false);
  EXPECT_EQ(save["hashOfSaveData"].get<std::string>().size(), 64u);
  // Play sends its mode's event, then "main_menu_ended".
  const std::vector<std::string> expected = {
      "main_menu_started", "career_mode_started", "main_menu_ended",  "gameplay_started",
      "level_started_1",   "gameplay_ended",      "main_menu_started"};
  std::vector<std::string> seen = AnalyticsEventsInFile();
  // Every finisher sends its "level_complete_": those are checked apart.
  const auto completes = std::count_if(seen.begin(), seen.end(), [](const std::string& e) {
    return e.rfind("level_complete_", 0) == 0;
  });
  EXPECT_GE(completes, 1);
  std::erase_if(seen, [](const std::string& e) { return e.rfind("level_complete_", 0) == 0; });
  EXPECT_EQ(seen, expected);

  // The next start of the game on the same data directory.
  EndProcess();
  RestartEngine();
  StartProcess();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kConsentSceneName));
  Frames(2);
  EXPECT_FALSE(Shown("Consent Dialog")) << "the stored yes";
  ASSERT_TRUE(Until([] { return Active() == kMenuSceneName; }, 10.0f));
  EXPECT_FALSE(Shown("Language Select Screen"));
  Frames(5);
  EXPECT_EQ(PlayerData::currency, afterRace + 1000);
  EXPECT_EQ(SaveData::Instance().language, Language::English);
  EXPECT_FALSE(Shown("Welcome Panel"));
  EXPECT_FALSE(Shown("Daily Rewards Panel")) << "day 2 is not due yet";
  ASSERT_TRUE(Press("Daily Rewards Button"));
  EXPECT_FALSE(engine::UiQuery::FindButton("Claim Button")->interactable);
}

}  // namespace
