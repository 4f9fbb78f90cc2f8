// The race recording and its playback, on the race (track 1, 8 cars:
// 7 opponents and the player's car under the computer, 2 laps):
// - BM_Record: recording cost per racer and physics step (the target is at
//   most 0.2 µs), timed on the recorder's own step over 5 minutes of frames
//   of the 8 cars, and the memory those 5 minutes hold (at most 10 MB);
// - BM_ReplayPlayback: `racer replay` headless: the saved race played back
//   with the race's own laps and standings running on it, in simulated
//   seconds per wall second from the start line to the last frame (the
//   target is at least 1000).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/race_command.h"
#include "app/replay_files.h"
#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "race/replay/replay_file.h"
#include "race/replay/replay_manager.h"
#include "vehicles/ai/computer_driver.h"

namespace {

constexpr int kOpponents = 7;
constexpr int kCars = kOpponents + 1;
constexpr float kFrame = 0.02f;

// Only the stderr log is turned back on at the end of the scope; the null audio output, the
// in-memory preferences and the cleared analytics stay in place for the benchmark that runs next.
struct Quiet {
  Quiet() {
    // The final 0 keeps a RACER_AUDIO value that is already in the environment.
    setenv("RACER_AUDIO", "null", 0);
    engine::Log::SetStderrEnabled(false);
    engine::PlayerPrefs::UseMemory();
    engine::Analytics::SetCurrent(nullptr);
    engine::AudioSystem::Instance().Open(engine::AudioOutput::Null);
  }
  ~Quiet() { engine::Log::SetStderrEnabled(true); }
};

RaceCommandOptions Options() {
  RaceCommandOptions o;
  o.track = 1;
  o.type = "Circuit";
  o.opponents = kOpponents;
  o.laps = 2;
  o.seed = 1;
  return o;
}

// The race's set-up and scene, the player's car under the computer.
bool LoadRace() {
  // The loop is reset and the random state seeded before the set-up is written and the scene
  // loaded, so every call starts from the same state.
  engine::FrameLoop::Reset();
  const RaceCommandOptions o = Options();
  engine::Random::InitState(static_cast<uint64_t>(o.seed));
  const auto& catalogue = content::GameContent::Instance().catalogue();
  WriteRaceSetup(o, catalogue.tracks[0], catalogue.vehicles[0]);
  content::RegisterRaceScenes();
  if (!engine::SceneManager::LoadSceneNow(catalogue.tracks[0].entry.sceneName)) return false;
  // The player's car may spawn during the load or only in a later frame. The direct call below
  // covers the first case, this handler the second. It has no owner, so Unsubscribe(nullptr) takes
  // it off again; repeated loads without that would stack handlers.
  RaceEvents::racersSpawned.Subscribe(nullptr, [] {
    if (engine::GameObject* p = RaceManager::instance->GetSpawnedPlayer()) HandToComputerDriver(*p);
  });
  if (engine::GameObject* p = RaceManager::instance->GetSpawnedPlayer()) HandToComputerDriver(*p);
  return true;
}

// A missing race counts as not finished, and a knocked-out racer as done.
bool AllFinished() {
  const RaceManager* race = RaceManager::instance.Get();
  if (!race || !race->raceCompleted) return false;
  for (const Statistics* s : engine::FindObjectsOfType<Statistics>())
    if (!s->finishedRace && !s->knockedOut) return false;
  return true;
}

void BM_Record(benchmark::State& state) {
  Quiet quiet;
  if (!LoadRace()) {
    state.SkipWithError("the race scene did not load");
    return;
  }
  engine::FrameLoop::RunHeadless(2000, kFrame, [] { return RaceManager::instance->raceStarted; });
  ReplayManager* replay = ReplayManager::instance.Get();
  // 5 minutes × 60 s × 50 steps = 15000, where 50 steps per second match the 0.02 s of kFrame.
  constexpr int kSteps = 5 * 60 * 50;
  double wall = 0.0;
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<engine::GameObject*> racers;
    for (Statistics* s : engine::FindObjectsOfType<Statistics>()) racers.push_back(s->gameObject());
    // Listing the racers and starting the recording stay outside the clock. The timed loop then
    // calls the recorder's FixedUpdate directly, with no frame in between, so neither physics nor
    // driving is in the measured time.
    replay->GetRacersAndStartRecording(racers);
    const double start = engine::Time::WallClockSeconds();
    for (int i = 0; i < kSteps; ++i) replay->FixedUpdate();
    const double took = engine::Time::WallClockSeconds() - start;
    state.SetIterationTime(took);
    wall += took;
    // Overwritten rather than summed: the counter shows the last iteration's 5 minutes.
    bytes = replay->MemoryBytes();
  }
  // Averages over all iterations: 3 × 15000 × 8 = 360000 racer steps, so 0.036 s of wall time
  // would read 0.1 µs.
  state.counters["us_per_racer_step"] =
      wall * 1e6 / (static_cast<double>(state.iterations()) * kSteps * kCars);
  state.counters["memory_MB_5min_8cars"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  RaceEvents::racersSpawned.Unsubscribe(nullptr);
  engine::FrameLoop::Reset();
}
BENCHMARK(BM_Record)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplayPlayback(benchmark::State& state) {
  Quiet quiet;
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("racer-bench-" + std::to_string(::getpid()) + ".replay"))
                               .string();
  // The race, saved.
  if (!LoadRace()) {
    state.SkipWithError("the race scene did not load");
    return;
  }
  ReplaySaver saver;
  saver.Arm();
  engine::FrameLoop::RunHeadless(20000, kFrame, [] { return AllFinished(); });
  // 25 frames of 0.02 s let half a simulated second pass between the last finish and the save.
  for (int i = 0; i < 25; ++i) engine::FrameLoop::Frame(kFrame);
  std::string error;
  const auto& track = content::GameContent::Instance().catalogue().tracks[0];
  if (!saver.EndAndSave(file, Options(), track.entry.name, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  RaceEvents::racersSpawned.Unsubscribe(nullptr);
  const std::optional<ReplayRecording> recording = LoadReplay(file, error);
  // Removed before the result is checked, so a failed load leaves no file behind; the iterations
  // below use the copy in memory.
  std::filesystem::remove(file);
  if (!recording) {
    state.SkipWithError(error.c_str());
    return;
  }
  double simulated = 0.0, wall = 0.0;
  for (auto _ : state) {
    if (!LoadRace()) break;
    ReplayPlayer player(*recording);
    if (!player.Arm(false, 1, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    // The time before the playback starts is run here, off the clock. Both t0 and the second run's
    // wallSeconds begin after it, so the ratio compares the same stretch.
    engine::FrameLoop::RunHeadless(20000, kFrame, [&] { return player.started(); });
    const double t0 = engine::Time::time;
    const engine::RunStats run =
        engine::FrameLoop::RunHeadless(20000, kFrame, [&] { return player.Done(); });
    state.SetIterationTime(run.wallSeconds);
    simulated += engine::Time::time - t0;
    wall += run.wallSeconds;
    // LoadRace adds its handler anew in each iteration, so it is taken off here.
    RaceEvents::racersSpawned.Unsubscribe(nullptr);
    RaceEvents::raceStarted.Unsubscribe(nullptr);
  }
  // Stays 0 when the loop ended before a playback was timed.
  state.counters["ratio"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  engine::FrameLoop::Reset();
}
BENCHMARK(BM_ReplayPlayback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
