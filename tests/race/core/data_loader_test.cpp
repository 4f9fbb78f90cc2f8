// The race set-up read from the preference store into the race manager.
#include "race/core/data_loader.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "race/core/race_manager.h"
#include "race/core/race_types.h"
#include "shell/level/zenn_game_controller.h"
#include "tests/support/engine_test.h"

namespace {
using engine::GameObject;
using engine::PlayerPrefs;

// Stores race preferences, builds a small scene and checks what DataLoader::LoadInto copies into
// its race manager and what it logs. The order is fixed: preferences first, then LoadScene, which
// fills race_ and vehicles_, then the loader, called by the test itself. Later tests cover a scene
// without a vehicle list, a manager told to load with no loader present, and the parsing of race
// type names.
class DataLoaderTest : public EngineTest {
 protected:
  // Several cases provoke log lines on purpose. They are kept off stderr, while LogCapture still
  // receives them for the checks.
  void SetUp() override { engine::Log::SetStderrEnabled(false); }

  // A scene with the level controller (three player vehicles) and a race
  // manager that does not load on its own; the test calls the loader.
  void LoadScene(bool withCatalog = true) {
    // The vehicles are made in the templates scene before Setup is loaded, so they already exist
    // when the builder below fills the controller's list.
    for (int i = 0; i < 3; ++i)
      vehicles_[i] = GameObject::Create("Vehicle " + std::to_string(i),
                                        engine::SceneManager::TemplatesScene());
    // The builder runs inside LoadSceneNow, not here, so race_ is valid only after that call has
    // returned.
    engine::SceneManager::RegisterScene("Setup", [this, withCatalog](engine::Scene& scene) {
      if (withCatalog) {
        auto* controller =
            scene.CreateGameObject("GameController")->AddComponent<Zenn_GameController>();
        for (GameObject* v : vehicles_) controller->allPlayers.emplace_back(v);
      }
      race_ = scene.CreateGameObject("RaceManager")->AddComponent<RaceManager>();
      // One reward is present from the start, so the coins case can tell adding to the list from
      // replacing it.
      race_->raceRewards.push_back(RaceRewards{500, "", ""});
    });
    engine::SceneManager::LoadSceneNow("Setup");
  }

  GameObject* vehicles_[3] = {};
  RaceManager* race_ = nullptr;
};

// One row of the table: store runs before the scene is built, and expect runs after the loader
// with the manager and the first element of the vehicle array. Because expect returns void it may
// use ASSERT, which then leaves only that function.
struct LoaderCase {
  const char* what;
  std::function<void()> store;
  std::function<void(const RaceManager&, GameObject* const*)> expect;
  const char* logged;     // a line that must appear, or null
  const char* notLogged;  // a fragment that must not appear, or null
};

// Each row stores at most one key, so any other field must keep its scene value. Opponents leaves
// out the player, so 0 gives totalRacers 1. An empty race type is reported as not loaded, while
// one in the wrong case is passed over without a line.
TEST_F(DataLoaderTest, EachKeyIsOptionalAndOnlyExactTextsCount) {
  const LoaderCase cases[] = {
      {"empty store: scene values, first vehicle", [] {},
       [](const RaceManager& r, GameObject* const* v) {
         EXPECT_EQ(r.playerCar.Get(), v[0]);
         // The builder sets none of these fields, so 3 laps, 4 racers and the rest are the
         // manager's own defaults.
         EXPECT_EQ(r.totalLaps, 3);
         EXPECT_EQ(r.totalRacers, 4);
         EXPECT_EQ(r.aiDifficulty, AiDifficulty::Custom);
         EXPECT_EQ(r.raceType, RaceType::Circuit);
         EXPECT_EQ(r.playerName, "你");
         EXPECT_EQ(r.raceRewards.size(), 1u);
       },
       nullptr, "Loading"},
      {"vehicle index", [] { PlayerPrefs::SetInt("PlayerVehicleIndex", 2); },
       [](const RaceManager& r, GameObject* const* v) { EXPECT_EQ(r.playerCar.Get(), v[2]); },
       nullptr, nullptr},
      {"vehicle index past the list", [] { PlayerPrefs::SetInt("PlayerVehicleIndex", 7); },
       [](const RaceManager& r, GameObject* const* v) { EXPECT_EQ(r.playerCar.Get(), v[0]); },
       "PlayerVehicleIndex 7", nullptr},
      {"negative vehicle index", [] { PlayerPrefs::SetInt("PlayerVehicleIndex", -1); },
       [](const RaceManager& r, GameObject* const* v) { EXPECT_EQ(r.playerCar.Get(), v[0]); },
       "PlayerVehicleIndex -1", nullptr},
      {"vehicle name is only logged", [] { PlayerPrefs::SetString("PlayerVehicle", "Car_Red"); },
       [](const RaceManager& r, GameObject* const* v) { EXPECT_EQ(r.playerCar.Get(), v[0]); },
       "Loading Player Vehicle : Car_Red", nullptr},
      {"empty player name keeps the default", [] { PlayerPrefs::SetString("PlayerName", ""); },
       [](const RaceManager& r, GameObject* const*) { EXPECT_EQ(r.playerName, "你"); }, nullptr,
       "Loading Player Name"},
      {"player name", [] { PlayerPrefs::SetString("PlayerName", "Mei"); },
       [](const RaceManager& r, GameObject* const*) { EXPECT_EQ(r.playerName, "Mei"); },
       "Loading Player Name : Mei", nullptr},
      {"laps", [] { PlayerPrefs::SetInt("Laps", 5); },
       [](const RaceManager& r, GameObject* const*) { EXPECT_EQ(r.totalLaps, 5); },
       "Loading Laps : 5", nullptr},
      {"no opponents: the player alone", [] { PlayerPrefs::SetInt("Opponents", 0); },
       [](const RaceManager& r, GameObject* const*) { EXPECT_EQ(r.totalRacers, 1); },
       "Loading Racers : 1", nullptr},
      {"Medium", [] { PlayerPrefs::SetString("AiDifficulty", "Medium"); },
       [](const RaceManager& r, GameObject* const*) {
         // The stored text is "Medium", but the enumerator is spelled Meduim and the log line
         // prints that spelling. Changing either spelling affects this row and the next.
         EXPECT_EQ(r.aiDifficulty, AiDifficulty::Meduim);
       },
       "Loading AI Difficulty : Meduim", nullptr},
      {"the identifier spelling is not a stored text",
       [] { PlayerPrefs::SetString("AiDifficulty", "Meduim"); },
       [](const RaceManager& r, GameObject* const*) {
         EXPECT_EQ(r.aiDifficulty, AiDifficulty::Custom);
       },
       nullptr, "Loading AI Difficulty"},
      {"Custom is ignored", [] { PlayerPrefs::SetString("AiDifficulty", "Custom"); },
       [](const RaceManager& r, GameObject* const*) {
         // Custom is also the starting value, so the field alone cannot show that the text was
         // ignored; the absent log line does.
         EXPECT_EQ(r.aiDifficulty, AiDifficulty::Custom);
       },
       nullptr, "Loading AI Difficulty"},
      {"difficulty wrong case", [] { PlayerPrefs::SetString("AiDifficulty", "hard"); },
       [](const RaceManager& r, GameObject* const*) {
         EXPECT_EQ(r.aiDifficulty, AiDifficulty::Custom);
       },
       nullptr, "Loading AI Difficulty"},
      {"race type", [] { PlayerPrefs::SetString("RaceType", "Elimination"); },
       [](const RaceManager& r, GameObject* const*) {
         // Differs from the default Circuit, so the match proves that the text was read.
         EXPECT_EQ(r.raceType, RaceType::Elimination);
       },
       "Loading Race Type : Elimination", nullptr},
      {"empty race type", [] { PlayerPrefs::SetString("RaceType", ""); },
       [](const RaceManager& r, GameObject* const*) { EXPECT_EQ(r.raceType, RaceType::Circuit); },
       "Race type was not loaded", "Loading Race Type"},
      {"race type wrong case", [] { PlayerPrefs::SetString("RaceType", "lapKnockout"); },
       [](const RaceManager& r, GameObject* const*) { EXPECT_EQ(r.raceType, RaceType::Circuit); },
       nullptr, "Race type"},
      {"coins reward goes after the scene's list",
       [] { PlayerPrefs::SetInt("CoinsRewardOnRaceComplete", 250); },
       [](const RaceManager& r, GameObject* const*) {
         // Fatal, because the checks below index element 1, which would be past the end if nothing
         // had been added.
         ASSERT_EQ(r.raceRewards.size(), 2u);
         EXPECT_EQ(r.raceRewards[0].currency, 500);
         EXPECT_EQ(r.raceRewards[1].currency, 250);
         EXPECT_TRUE(r.raceRewards[1].vehicleUnlock.empty());
         EXPECT_TRUE(r.raceRewards[1].trackUnlock.empty());
       },
       nullptr, nullptr},
  };
  for (const LoaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts afresh; otherwise a key such as Laps 5 would still be stored for the rows
    // after it.
    RestartTest();
    c.store();
    LoadScene();
    // Begun after the scene has loaded, so that only the loader's own lines count. The first row
    // needs this, as it forbids the broad fragment "Loading".
    engine::LogCapture log;
    DataLoader::LoadInto(*race_);
    c.expect(*race_, vehicles_);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    if (c.notLogged) {
      EXPECT_FALSE(log.Contains(c.notLogged));
    }
  }
}

TEST_F(DataLoaderTest, NoVehicleListLeavesThePlayerVehicleUnset) {
  // The race manager still exists, but no controller offers vehicles, so the loader has to cope
  // without a list instead of taking a first entry.
  LoadScene(false);
  DataLoader::LoadInto(*race_);
  EXPECT_FALSE(race_->playerCar);
}

TEST_F(DataLoaderTest, RaceManagerWithoutDataLoaderWarnsAndKeepsSceneValues) {
  // A stored 9 differs from the default 3, so finding 3 afterwards proves that nothing was read.
  PlayerPrefs::SetInt("Laps", 9);
  // Here the capture must begin before the scene loads, because the warnings come from loading it
  // and not from a later call.
  engine::LogCapture log;
  engine::SceneManager::RegisterScene("NoLoader", [](engine::Scene& scene) {
    auto* race = scene.CreateGameObject("RaceManager")->AddComponent<RaceManager>();
    race->loadRacePreferences = true;
  });
  engine::SceneManager::LoadSceneNow("NoLoader");
  EXPECT_TRUE(log.Contains("Add a DataLoader component to your scene to load race preferences!"));
  // Reached through the static instance, as the builder's own pointer is local to the lambda.
  EXPECT_EQ(RaceManager::instance->totalLaps, 3);
  // The scene has no vehicle either, so the missing loader does not stop the manager from
  // reporting that too.
  EXPECT_TRUE(log.Contains("Please add a player vehicle!"));
}

TEST(RaceTypeNames, ExactMatchOnly) {
  // Name and parser are checked against each other, so a renamed type fails only if the two
  // disagree.
  for (RaceType t :
       {RaceType::Circuit, RaceType::LapKnockout, RaceType::TimeTrial, RaceType::SpeedTrap,
        RaceType::Checkpoints, RaceType::Elimination, RaceType::Drift})
    EXPECT_EQ(ParseRaceType(RaceTypeName(t)), t);
  // Spaces are not trimmed and case is not folded. "Custom" is a difficulty, not a race type, and
  // "Knockout" is only part of LapKnockout; neither may match.
  for (const char* text : {"", "circuit", "CIRCUIT", " Circuit", "Circuit ", "Custom", "Knockout"})
    EXPECT_FALSE(ParseRaceType(text).has_value()) << text;
}

}  // namespace
