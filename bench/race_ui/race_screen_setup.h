#pragma once
// A race on the first shipped track with eight cars, every car driven by
// the computer, run until the field is a few seconds into the race: the
// race screen then shows its full HUD (place, times, standings, gauges,
// map, tags). Shared by the race screen's benchmarks. A career race, so
// the environment is the one asked for (1 Day .. 4 Mountains), not a free
// race's random one.
#include <cstdlib>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "shell/game/game_manager.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/cameras/vexa_camera.h"

// False when the race could not be set up.
inline bool StartEightCarRace(float frameSeconds, int environment = 1) {
  setenv("RACER_AUDIO", "null", 0);
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
  engine::PlayerPrefs::UseMemory();
  engine::Random::InitState(3);
  RaceEvents::ClearAll();
  GameManager::ResetForTests();
  GameManager::Instance().currentGameMode = GameMode::CAREER;
  GameManager::Instance().currentSelectedEnvironment = static_cast<EnvironmentEnum>(environment);
  const auto& catalogue = content::GameContent::Instance().catalogue();
  engine::PlayerPrefs::SetInt("SelectedTrack", 0);
  engine::PlayerPrefs::SetInt("TrackIndex", 0);
  engine::PlayerPrefs::SetInt("PlayerVehicleIndex", 0);
  engine::PlayerPrefs::SetString("PlayerVehicle", catalogue.vehicles.front().entry.resourceName);
  engine::PlayerPrefs::SetString("RaceType", "Circuit");
  engine::PlayerPrefs::SetString("AiDifficulty", "Hard");
  engine::PlayerPrefs::SetInt("Opponents", 7);
  engine::PlayerPrefs::SetInt("Laps", 3);
  content::RegisterRaceScenes();
  if (!engine::SceneManager::LoadSceneNow(catalogue.tracks.front().entry.sceneName)) return false;
  bool handed = false;
  for (int i = 0; i < 3000; ++i) {
    engine::FrameLoop::Frame(frameSeconds);
    RaceManager* race = RaceManager::instance.Get();
    if (!race) return false;
    if (!handed)
      if (engine::GameObject* p = race->GetSpawnedPlayer()) {
        handed = HandToComputerDriver(*p) != nullptr;
        for (Vexa_Camera* camera : engine::FindObjectsOfType<Vexa_Camera>()) camera->SetTarget(p);
      }
    if (race->raceStarted && engine::Time::time > 14.0) return true;
  }
  return false;
}
