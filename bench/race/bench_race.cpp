// Whole headless races: 8 cars (7 opponents and the player's car, driven by
// the computer) on a shipped track, from the starting grid to the last car
// over the line, at a fixed frame time of 0.02 s. Only the frames are timed,
// not the scene load. Reports the simulation speed ("ratio": simulated
// seconds per wall second; the target is at least 300 on one core),
// "us_per_car_step" (wall time per car and physics step, everything
// included; the budget for 300x is about 8 µs), the simulated race length
// and whether every car finished. The same seed gives the same race, so a
// change can be compared run against run. BM_RacePieces runs the issue's
// race again with each of the physics module's own pieces swapped for
// Bullet's algorithm, and with all of them swapped ("plain-bullet"): the
// gap to BM_Race is what each piece earns (a library upgrade may shrink it).
// BM_RaceMixed runs the race with a mixed grid: the opponents take
// the vehicle families in turn (formula car, race-kit car, motorbike, ...).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "race/core/race_types.h"
#include "race/core/statistics.h"
#include "vehicles/ai/computer_driver.h"

namespace {

constexpr int kOpponents = 7;
constexpr int kCars = kOpponents + 1;
constexpr float kFrameSeconds = 0.02f;
constexpr uint64_t kSeed = 1;

struct Quiet {
  Quiet() {
    setenv("RACER_AUDIO", "null", 0);
    engine::Log::SetStderrEnabled(false);
    engine::PlayerPrefs::UseMemory();
    engine::Analytics::SetCurrent(nullptr);
    engine::AudioSystem::Instance().Open(engine::AudioOutput::Null);
  }
  ~Quiet() { engine::Log::SetStderrEnabled(true); }
};

// The set-up keys of a career race on `track`, as the race command writes
// them, with 7 opponents, `laps` laps and the first car for the player.
void WriteRaceSetup(const content::CatalogueTrack& track, size_t trackIndex, int laps) {
  const auto& vehicle = content::GameContent::Instance().catalogue().vehicles.front();
  engine::PlayerPrefs::SetInt("SelectedTrack", static_cast<int>(trackIndex));
  engine::PlayerPrefs::SetInt("TrackIndex", static_cast<int>(trackIndex));
  engine::PlayerPrefs::SetInt("PlayerVehicleIndex", 0);
  engine::PlayerPrefs::SetString("PlayerVehicle", vehicle.entry.resourceName);
  engine::PlayerPrefs::SetString("RaceType", "Circuit");
  engine::PlayerPrefs::SetString("AiDifficulty", track.entry.aiDifficulty);
  engine::PlayerPrefs::SetInt("Opponents", kOpponents);
  engine::PlayerPrefs::SetInt("Laps", laps);
  engine::PlayerPrefs::SetInt("CoinsRewardOnRaceComplete", track.entry.coinsRewardAfterCompletion);
}

bool HandPlayerToComputer() {
  RaceManager* race = RaceManager::instance.Get();
  engine::GameObject* player = race ? race->GetSpawnedPlayer() : nullptr;
  return player && HandToComputerDriver(*player) != nullptr;
}

// Ends the race as the race command does: every car over the line (or out)
// once the race was complete.
class RaceEnd {
 public:
  bool Over() {
    // Racers appear at spawn and never change after; a look now and then
    // is enough (the look-up walks the whole scene).
    if (racers_.empty() || ++checks_ % 50 == 0) {
      racers_.clear();
      for (Statistics* s : engine::FindObjectsOfType<Statistics>()) racers_.emplace_back(s);
    }
    RaceManager* race = RaceManager::instance.Get();
    if (!race) return false;
    if (race->raceState == RaceState::Complete) everComplete_ = true;
    if (!everComplete_) return false;
    for (const engine::Ref<Statistics>& ref : racers_)
      if (Statistics* s = ref.Get(); s && !s->finishedRace && !s->knockedOut) return false;
    return true;
  }

 private:
  std::vector<engine::Ref<Statistics>> racers_;
  uint64_t checks_ = 0;
  bool everComplete_ = false;
};

struct RaceRun {
  engine::RunStats stats;
  bool finished = false;
};

RaceRun RunRace(const content::CatalogueTrack& track, size_t trackIndex, int laps,
                bool mixed = false) {
  engine::FrameLoop::Reset();
  engine::Random::InitState(kSeed);
  WriteRaceSetup(track, trackIndex, laps);
  // The headless race as the race command runs it: no race screen
  // (bench_race_ui measures the screen's own cost).
  content::RegisterRaceScenes(/*raceScreen=*/false);
  if (mixed)
    content::RegisterRaceSceneWithOpponents(track.entry.sceneName, /*raceScreen=*/false,
                                            content::MixedGrid(kOpponents));
  RaceRun run;
  if (!engine::SceneManager::LoadSceneNow(track.entry.sceneName)) return run;
  bool handed = false;
  RaceEvents::racersSpawned.Subscribe(nullptr,
                                      [&handed] { handed = handed || HandPlayerToComputer(); });
  handed = HandPlayerToComputer();
  // A lap at 8 m/s on average, plus the grid and the countdown.
  const double limit = 60.0 + laps * track.layout.length() / 8.0;
  RaceEnd end;
  run.stats = engine::FrameLoop::RunHeadless(static_cast<uint64_t>(limit / kFrameSeconds) + 1,
                                             kFrameSeconds, [&end, &handed] {
                                               handed = handed || HandPlayerToComputer();
                                               return end.Over();
                                             });
  run.finished = end.Over();
  RaceEvents::racersSpawned.Unsubscribe(nullptr);
  engine::FrameLoop::Reset();
  return run;
}

void BM_Race(benchmark::State& state, size_t trackIndex, int laps, engine::PhysicsPieces pieces,
             bool mixed) {
  Quiet quiet;
  const engine::PhysicsPieces kept = engine::Physics::pieces;
  engine::Physics::pieces = pieces;
  const content::CatalogueTrack& track =
      content::GameContent::Instance().catalogue().tracks[trackIndex];
  double simulated = 0.0, wall = 0.0;
  uint64_t steps = 0;
  bool finished = true;
  for (auto _ : state) {
    const RaceRun run = RunRace(track, trackIndex, laps, mixed);
    state.SetIterationTime(run.stats.wallSeconds);
    simulated += run.stats.simulatedSeconds;
    wall += run.stats.wallSeconds;
    steps += static_cast<uint64_t>(run.stats.simulatedSeconds / engine::Time::fixedDeltaTime + 0.5);
    finished = finished && run.finished;
  }
  state.counters["ratio"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["us_per_car_step"] =
      steps > 0 ? wall * 1e6 / static_cast<double>(steps * kCars) : 0.0;
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["all_finished"] = finished ? 1 : 0;
  engine::Physics::pieces = kept;
}

// The race (track 1, 2 laps), then one lap of every shipped track.
const bool kRegistered = [] {
  Quiet quiet;
  const auto& tracks = content::GameContent::Instance().catalogue().tracks;
  auto add = [&](size_t i, int laps) {
    const std::string name =
        "BM_Race/" + tracks[i].entry.sceneName + "/laps:" + std::to_string(laps);
    benchmark::RegisterBenchmark(name.c_str(), BM_Race, i, laps, engine::PhysicsPieces{}, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  };
  if (!tracks.empty()) add(0, 2);
  if (!tracks.empty()) {
    const std::string name = "BM_RaceMixed/" + tracks[0].entry.sceneName + "/laps:2";
    benchmark::RegisterBenchmark(name.c_str(), BM_Race, size_t{0}, 2, engine::PhysicsPieces{}, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  for (size_t i = 0; i < tracks.size(); ++i) add(i, 1);
  struct Swap {
    const char* name;
    engine::PhysicsPieces pieces;
  };
  const Swap swaps[] = {{"bullet-rays", {false, true, true}},
                        {"bullet-box-triangle", {true, false, true}},
                        {"bullet-triggers", {true, true, false}},
                        {"plain-bullet", {false, false, false}}};
  for (const Swap& swap : swaps) {
    if (tracks.empty()) break;
    const std::string name =
        "BM_RacePieces/" + tracks[0].entry.sceneName + "/laps:2/" + std::string(swap.name);
    benchmark::RegisterBenchmark(name.c_str(), BM_Race, size_t{0}, 2, swap.pieces, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
