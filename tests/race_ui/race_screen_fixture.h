#pragma once
// A race on a shipped track, headless, with the race screen the game builds
// (content's race scene): in-memory preferences, silent audio, analytics in
// memory. The set-up keys are written as the menu writes them; the player's
// car is given to the computer driver, or left standing, as a test asks.
// Texts are read by object name as a player would see them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/input_simulator.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "race/core/player_data.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"
#include "race_ui/race_ui.h"
#include "shell/level/zenn_game_controller.h"
#include "tests/support/engine_test.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/cameras/vexa_camera.h"
#include "vehicles/car/vexa_settings.h"
#include "vehicles/input/race_pause.h"

struct RaceSetup {
  int track = 0;  // catalogue index
  std::string type = "Circuit";
  int opponents = 3;
  int laps = 1;
  bool computerDrives = true;  // false: the player's car stands
  bool startingGrid = false;   // the grid waits for its start button
};

// The race scene as the game builds it, with the race manager's
// `showStartingGrid` set (scene data the shipped scenes leave off).
inline engine::SceneBuild RaceSceneWithGrid(engine::Scene& scene, content::RaceScenePlan plan) {
  engine::SceneBuild inner = content::BuildRaceScene(scene, plan);
  while (inner.Step()) co_yield inner.progress();
  for (engine::Component* c : scene.liveComponents())
    if (auto* race = dynamic_cast<RaceManager*>(c)) race->showStartingGrid = true;
  co_yield 1.0f;
}

class RaceScreenTest : public EngineTest {
 protected:
  // Seconds of game time a frame; a window test takes longer frames.
  float kFrame = 0.02f;

  void SetUp() override {
    setenv("RACER_AUDIO", "null", 0);
    engine::InputSimulator::SetTouchSupported(false);
    engine::Random::InitState(5);
    content::RegisterRaceScenes();
  }
  void TearDown() override { engine::InputSimulator::SetTouchSupported(false); }

  // Writes the set-up and loads the track's scene.
  void Load(const RaceSetup& s) {
    const auto& catalogue = content::GameContent::Instance().catalogue();
    const auto& track = catalogue.tracks.at(static_cast<size_t>(s.track));
    engine::PlayerPrefs::SetInt("SelectedTrack", s.track);
    engine::PlayerPrefs::SetInt("TrackIndex", s.track);
    engine::PlayerPrefs::SetInt("PlayerVehicleIndex", 0);
    engine::PlayerPrefs::SetString("PlayerVehicle", catalogue.vehicles.front().entry.resourceName);
    engine::PlayerPrefs::SetString("RaceType", s.type);
    engine::PlayerPrefs::SetString("AiDifficulty", "Hard");
    engine::PlayerPrefs::SetInt("Opponents", s.opponents);
    engine::PlayerPrefs::SetInt("Laps", s.laps);
    engine::PlayerPrefs::SetInt("CoinsRewardOnRaceComplete", 750);
    sceneName = track.entry.sceneName;
    if (s.startingGrid)
      for (content::RaceScenePlan plan : content::RaceScenePlans())
        if (plan.sceneName == sceneName)
          engine::SceneManager::RegisterScene(
              sceneName, [plan](engine::Scene& scene) { return RaceSceneWithGrid(scene, plan); });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(sceneName));
    handed = !s.computerDrives;
    if (s.computerDrives) {
      watchers.push_back([this] { HandPlayer(); });
      // A time trial's timed run hands the car back to the player at the
      // line (the end of its auto drive): the computer takes it again after
      // that frame, as the run command does.
      RaceEvents::raceStarted.Subscribe(nullptr, [this] { retake = true; });
      watchers.push_back([this] {
        if (!retake) return;
        retake = false;
        if (Statistics* p = player(); p && !p->finishedRace) p->AIMode();
      });
    }
    HandPlayer();
  }
  bool retake = false;
  // Once the player's car exists, gives it to the computer driver (once).
  void HandPlayer() {
    if (handed) return;
    if (RaceManager* race = RaceManager::instance.Get())
      if (engine::GameObject* p = race->GetSpawnedPlayer()) {
        handed = HandToComputerDriver(*p) != nullptr;
        // A car under the computer is nobody's active vehicle: the chase
        // camera is pointed at it by hand.
        for (Vexa_Camera* camera : engine::FindObjectsOfType<Vexa_Camera>()) camera->SetTarget(p);
      }
  }
  bool handed = false;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // One frame, and every watcher's look at it.
  void Frame() {
    engine::FrameLoop::Frame(kFrame);
    for (auto& w : watchers) w();
  }
  // Frames until `done` holds; false when `seconds` of frames ran out.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  bool RunUntilState(RaceState state, float seconds) {
    return RunUntil([&] { return race() && race()->raceState == state; }, seconds);
  }
  // Every distinct text a named element showed, in order (from now on).
  std::vector<std::string>& Record(const std::string& objectName) {
    recorded.push_back({objectName, {}});
    const size_t k = recorded.size() - 1;
    watchers.push_back([this, k] {
      auto& [name, seen] = recorded[k];
      std::string now = Find(name);
      if (seen.empty() || seen.back() != now) seen.push_back(now);
    });
    return recorded[k].second;
  }
  // The text of the named element under the race screen, shown or not.
  std::string Find(const std::string& objectName) {
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>(true))
      if (t->gameObject()->name() == objectName) return t->text;
    return "<none>";
  }
  bool Shown(const std::string& objectName) {
    engine::GameObject* go = engine::GameObject::Find(objectName);
    return go && go->activeInHierarchy();
  }

  RaceManager* race() { return RaceManager::instance.Get(); }
  RaceUI* ui() { return RaceUI::instance.Get(); }
  Statistics* player() {
    RaceManager* r = race();
    engine::GameObject* p = r ? r->GetSpawnedPlayer() : nullptr;
    return p ? p->GetComponent<Statistics>() : nullptr;
  }

  std::string sceneName;
  std::deque<std::pair<std::string, std::vector<std::string>>> recorded;
  std::vector<std::function<void()>> watchers;
};

// Destroys the vehicle templates while the engine that owns them is whole.
class RaceScreenEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    content::GameContent::Reset();
    engine::FrameLoop::Reset();
    engine::SceneManager::Shutdown();
  }
};
inline ::testing::Environment* const kRaceScreenEnvironment =
    ::testing::AddGlobalTestEnvironment(new RaceScreenEnvironment);
