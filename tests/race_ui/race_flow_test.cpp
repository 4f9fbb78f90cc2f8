// Pause, restart, next and exit on a shipped track, pressed as a player
// presses them: the keys through the input system, the buttons by a tap at
// their centre.
#include "engine/input/input_simulator.h"
#include "engine/services/memory_analytics.h"
#include "race/core/race_vehicle.h"
#include "race_screen_fixture.h"

namespace {

// A stand-in for the menu scene; counts its builds.
int menuBuilds = 0;
void RegisterMenu() {
  menuBuilds = 0;
  engine::SceneManager::RegisterScene("BikeMenu", [](engine::Scene& scene) {
    ++menuBuilds;
    scene.CreateGameObject("Menu");
  });
}

}  // namespace

class RaceFlowTest : public RaceScreenTest {
 protected:
  // A race on the oval, a few seconds after the start.
  void Racing() {
    Load({0, "Circuit", 3, 2, true});
    ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 20.0f));
    Frames(100);
  }
  // Taps the named button and runs the two frames a tap takes.
  void Tap(const std::string& button) {
    ASSERT_TRUE(engine::UiQuery::TapButton(button)) << button << " is not reachable";
    Frames(2);
  }
  void Key(engine::KeyCode key) {
    engine::InputSimulator::KeyTap(key);
    Frames(2);
  }
  engine::Vector3 PlayerAt() { return race()->GetSpawnedPlayer()->transform()->position(); }
};

TEST_F(RaceFlowTest, EscapePausesEverythingAndResumesWhereItStood) {
  Racing();
  Key(engine::KeyCode::Escape);
  ASSERT_EQ(race()->raceState, RaceState::Paused);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_TRUE(Shown("Pause Panel"));
  EXPECT_FALSE(Shown("Race Panel"));
  const std::string clock = Find("TotalTime");
  const engine::Vector3 at = PlayerAt();
  const int lap = player()->lap;
  Frames(100);
  EXPECT_EQ(Find("TotalTime"), clock) << "the clocks stand";
  EXPECT_LT(engine::Vec3::Distance(PlayerAt(), at), 1e-3f) << "the cars stand";

  // The panel's resume button, then the controller's Start.
  Tap("Resume Button");
  EXPECT_EQ(race()->raceState, RaceState::Racing);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_TRUE(Shown("Race Panel"));
  EXPECT_FALSE(Shown("Pause Panel"));
  EXPECT_EQ(player()->lap, lap);
  Frames(30);
  EXPECT_NE(Find("TotalTime"), clock) << "the clocks run again";

  engine::InputSimulator::GamepadConnect(true);
  engine::InputSimulator::GamepadButton(engine::GamepadButton::Start, true);
  Frames(1);
  engine::InputSimulator::GamepadButton(engine::GamepadButton::Start, false);
  Frames(1);
  EXPECT_EQ(race()->raceState, RaceState::Paused);
  Key(engine::KeyCode::Escape);
  EXPECT_EQ(race()->raceState, RaceState::Racing);
}

TEST_F(RaceFlowTest, ExitRunsOnceUnderADoublePressResumingFirst) {
  RegisterMenu();
  Racing();
  Key(engine::KeyCode::Escape);
  ASSERT_EQ(race()->raceState, RaceState::Paused);
  // Two presses in two frames.
  ASSERT_TRUE(engine::UiQuery::TapButton("Pause Exit Button"));
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale, 1.0f) << "resumed before the fade";
  if (engine::UiQuery::TapButton("Pause Exit Button")) Frames(2);
  ui()->Exit();
  ASSERT_TRUE(RunUntil(
      [] { return menuBuilds > 0 && engine::SceneManager::GetActiveScene()->name() == "BikeMenu"; },
      5.0f));
  Frames(60);
  EXPECT_EQ(menuBuilds, 1);
  EXPECT_EQ(engine::Analytics::CurrentMemory()->Count("gameplay_ended"), 1);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(RaceFlowTest, RestartReloadsTheRaceOnceEvenWithTheClockStopped) {
  // Counts the loads of the race's own scene.
  int loads = 0;
  Racing();
  RaceEvents::racersSpawned.Subscribe(nullptr, [&loads] { ++loads; });
  // A stopped clock that is not the race's pause (a paused replay, a dialog).
  engine::Time::timeScale = 0.0f;
  ui()->Restart();
  ui()->Restart();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return loads > 0; }, 5.0f));
  Frames(200);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), sceneName);
  ASSERT_NE(race(), nullptr);
  EXPECT_FALSE(ui()->leaving()) << "the new race's screen";
}

TEST_F(RaceFlowTest, WithoutTheMenuSceneExitAsksTheHostOnce) {
  int asked = 0;
  RaceUILinks::leaveWithoutMenu = [&asked] { ++asked; };
  Racing();
  ui()->Exit();
  ui()->Exit();
  Frames(100);
  EXPECT_EQ(asked, 1);
}

TEST_F(RaceFlowTest, NextStoresTheMenusTrackSelectionByMode) {
  struct Case {
    GameMode mode;
    int career, free;
  };
  for (const Case& c : {Case{GameMode::CAREER, 1, 0}, Case{GameMode::FREE, 0, 1},
                        Case{GameMode::CHAMPIONSHIP, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    engine::PlayerPrefs::UseMemory();
    RaceLinks::currentGameMode = [m = c.mode] { return m; };
    RaceUILinks::leaveWithoutMenu = [] {};
    Load({0, "Circuit", 1, 1, true});
    Frames(3);
    ui()->Next();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TRACK_SELECTION", 0), c.career);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TRACK_SELECTION_FREE_MODE", 0), c.free);
    engine().ResetRun();
    watchers.clear();
  }
}

TEST_F(RaceFlowTest, TheRespawnKeyPutsAStuckCarBackOnTheRouteAndTheHintSaysSo) {
  Load({0, "Circuit", 1, 2, false});
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 20.0f));
  // Standing still: after a few seconds the hint names the key.
  EXPECT_EQ(Find("RespawnHint"), "");
  ASSERT_TRUE(RunUntil([&] { return !Find("RespawnHint").empty(); }, 8.0f));
  EXPECT_NE(Find("RespawnHint").find("R"), std::string::npos);
  // Far off the road, then R.
  engine::GameObject* car = race()->GetSpawnedPlayer();
  const engine::Vector3 off = car->transform()->position() + engine::Vector3(60.0f, 0.5f, 0.0f);
  car->GetComponent<RaceVehicle>()->Teleport(off, car->transform()->rotation());
  Frames(5);
  Key(engine::KeyCode::R);
  const engine::GameObject* node = player()->lastPassedNode.Get();
  ASSERT_NE(node, nullptr);
  EXPECT_LT(engine::Vec3::Distance(PlayerAt(), node->transform()->position()), 3.0f);
  // Not while paused.
  Key(engine::KeyCode::Escape);
  car->GetComponent<RaceVehicle>()->Teleport(off, car->transform()->rotation());
  Key(engine::KeyCode::R);
  EXPECT_GT(engine::Vec3::Distance(PlayerAt(), node->transform()->position()), 30.0f);
}
