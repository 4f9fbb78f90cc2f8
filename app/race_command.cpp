#include "app/race_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <unordered_map>

#include "app/race_results.h"
#include "app/race_watch.h"
#include "app/replay_files.h"
#include "app/temporary_store.h"
#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/app/application.h"
#include "engine/app/data_directory.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/window.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race/core/race_types.h"
#include "race_ui/race_ui.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/cameras/vexa_camera.h"

using namespace engine;

CommandLine::Grammar RaceCommandGrammar() {
  using C = CommandLine;
  return {
      C::Integer("track", 1, 1000),
      C::Text("type"),
      C::Integer("opponents", 0, 32),
      C::Integer("laps", 1, 1000),
      C::Text("difficulty"),
      C::Integer("vehicle", 1, 1000),
      C::Text("opponent-vehicles"),
      C::Switch("mixed"),
      C::Integer("seed", std::numeric_limits<long long>::min(),
                 std::numeric_limits<long long>::max()),
      C::Text("data-dir"),
      C::Number("time-limit", 0.001, 1e7, "seconds"),
      C::Text("save-replay"),
      C::Switch("json"),
      C::Switch("window"),
      C::Switch("headless"),
      C::Switch("verbose"),
      C::Switch("help"),
  };
}

bool ParseVehicleList(const std::string& text, std::vector<int>& out) {
  std::vector<int> list;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    // Whole positive numbers of at most four digits, nothing else.
    if (item.empty() || item.size() > 4 ||
        !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    const int n = std::stoi(item);
    if (n < 1) return false;
    list.push_back(n);
    at = comma + 1;
  }
  out = std::move(list);
  return true;
}

bool ReadRaceCommandOptions(const CommandLine& line, RaceCommandOptions& o, std::string& error) {
  // The parser has checked every number against its range.
  if (auto v = line.Integer("track")) o.track = static_cast<int>(*v);
  if (auto v = line.Integer("opponents")) o.opponents = static_cast<int>(*v);
  if (auto v = line.Integer("laps")) o.laps = static_cast<int>(*v);
  if (auto v = line.Integer("vehicle")) o.vehicle = static_cast<int>(*v);
  if (auto v = line.Integer("seed")) o.seed = *v;
  if (auto v = line.Number("time-limit")) o.timeLimit = *v;
  if (auto t = line.Value("type")) {
    if (!ParseRaceType(*t)) {
      error =
          "--type must be one of Circuit, LapKnockout, TimeTrial, SpeedTrap, Checkpoints, "
          "Elimination, Drift (got '" +
          *t + "')";
      return false;
    }
    o.type = *t;
  }
  if (auto list = line.Value("opponent-vehicles")) {
    if (!ParseVehicleList(*list, o.opponentVehicles)) {
      error = "--opponent-vehicles must be vehicle numbers separated by commas, e.g. 1,7,8 (got '" +
              *list + "')";
      return false;
    }
  }
  if (auto d = line.Value("difficulty")) {
    if (*d != "Easy" && *d != "Medium" && *d != "Hard" && *d != "Custom") {
      error = "--difficulty must be Easy, Medium, Hard or Custom (got '" + *d + "')";
      return false;
    }
    o.difficulty = *d;
  }
  o.mixed = line.Has("mixed");
  if (o.mixed && !o.opponentVehicles.empty()) {
    error = "--mixed and --opponent-vehicles both choose the opponents: give one of them";
    return false;
  }
  o.json = line.Has("json");
  o.verbose = line.Has("verbose");
  o.window = o.window || line.Has("window");
  if (auto d = line.Value("data-dir")) o.dataDir = *d;
  if (auto f = line.Value("save-replay")) o.saveReplay = *f;
  return true;
}

// The set-up keys, written as the menu writes them for a career race, with
// the command's own choices in place of the track's career values.
void WriteRaceSetup(const RaceCommandOptions& o, const content::CatalogueTrack& track,
                    const content::CatalogueVehicle& vehicle) {
  // The options count from 1 and the stored indices from 0: --track 3 is kept as 2.
  const int trackIndex = o.track - 1;
  PlayerPrefs::SetInt("SelectedTrack", trackIndex);
  PlayerPrefs::SetInt("TrackIndex", trackIndex);
  PlayerPrefs::SetInt("PlayerVehicleIndex", o.vehicle - 1);
  PlayerPrefs::SetString("PlayerVehicle", vehicle.entry.resourceName);
  PlayerPrefs::SetString("RaceType", o.type.empty() ? track.entry.raceType : o.type);
  PlayerPrefs::SetString("AiDifficulty",
                         o.difficulty.empty() ? track.entry.aiDifficulty : o.difficulty);
  // 0 opponents is a real choice, so only a negative count falls back to the track's; for laps, 0
  // falls back as well.
  PlayerPrefs::SetInt("Opponents", o.opponents >= 0 ? o.opponents : track.entry.aiCount);
  PlayerPrefs::SetInt("Laps", o.laps > 0 ? o.laps : track.entry.laps);
  PlayerPrefs::SetInt("CoinsRewardOnRaceComplete", track.entry.coinsRewardAfterCompletion);
}

namespace {

// Watches a race shown in a window, once a frame, and ends the loop when
// the race is over.
class WindowedRaceWatch final : public Behaviour {
  ENGINE_COMPONENT(WindowedRaceWatch)
 public:
  RaceWatch* watch = nullptr;  // lives on the command's stack for the whole run
  // Wall-clock seconds between this component's frames (logic, drawing and
  // the buffer swap of one frame each); on the command's stack too.
  std::vector<double>* frameSeconds = nullptr;
  bool computerDrivesPlayer = true;
  // A replay shown: done when it has played to its end.
  const ReplayPlayer* replay = nullptr;
  void Update() override {
    const double now = Time::WallClockSeconds();
    if (lastFrameAt_ > 0.0 && frameSeconds) frameSeconds->push_back(now - lastFrameAt_);
    lastFrameAt_ = now;
    if (!watch) return;
    if (computerDrivesPlayer) {
      watch->HandPlayerToComputer();
      FollowThePlayersCar();
    }
    watch->Sample();
    // The race command closes its window a moment after the finish; the
    // game stays until the player closes it.
    const bool done = watch->Done() || (replay && replay->Done());
    if (computerDrivesPlayer && done && !quitAt_) quitAt_ = Time::unscaledTime + 3.0;
    if (quitAt_ && Time::unscaledTime >= quitAt_) Application::Quit();
  }

 private:
  // A car under the computer is nobody's active vehicle, so the chase
  // camera is pointed at the player's car by hand.
  void FollowThePlayersCar() {
    if (following_) return;
    RaceManager* race = RaceManager::instance.Get();
    GameObject* player = race ? race->GetSpawnedPlayer() : nullptr;
    if (!player) return;
    for (Vexa_Camera* camera : FindObjectsOfType<Vexa_Camera>()) {
      camera->SetTarget(player);
      following_ = true;
    }
  }
  double quitAt_ = 0.0;
  double lastFrameAt_ = 0.0;
  bool following_ = false;
};

// "frames drawn, median and 99th percentile frame time" of a windowed run.
void PrintFrameTimes(std::vector<double> seconds) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  auto at = [&](double p) {
    const size_t i = std::min(
        seconds.size() - 1, static_cast<size_t>(p * static_cast<double>(seconds.size() - 1) + 0.5));
    return seconds[i] * 1000.0;
  };
  std::fprintf(stderr,
               "frames drawn: %zu, frame time median %.2f ms, 99th percentile %.2f ms (%.0f fps)\n",
               seconds.size() + 1, at(0.5), at(0.99), at(0.5) > 0.0 ? 1000.0 / at(0.5) : 0.0);
}

// The set-up of the career track after `track` (1-based, wrapping), for
// leaving a race while the game has no menu scene.
void GoToNextCareerTrack(int& track) {
  const auto& catalogue = content::GameContent::Instance().catalogue();
  if (catalogue.tracks.empty()) return;
  // A track whose content is broken has no scene: the next one that loaded.
  const int count = static_cast<int>(catalogue.tracks.size());
  for (int tries = 0; tries < count; ++tries) {
    track = track % count + 1;
    if (catalogue.tracks[static_cast<size_t>(track - 1)].usable()) break;
  }
  const auto& next = catalogue.tracks[static_cast<size_t>(track - 1)];
  if (!next.usable()) return;
  PlayerPrefs::SetInt("SelectedTrack", track - 1);
  PlayerPrefs::SetInt("TrackIndex", track - 1);
  PlayerPrefs::SetString("RaceType", next.entry.raceType);
  PlayerPrefs::SetString("AiDifficulty", next.entry.aiDifficulty);
  PlayerPrefs::SetInt("Opponents", next.entry.aiCount);
  PlayerPrefs::SetInt("Laps", next.entry.laps);
  PlayerPrefs::SetInt("CoinsRewardOnRaceComplete", next.entry.coinsRewardAfterCompletion);
  SceneManager::LoadSceneAsync(next.entry.sceneName);
}

}  // namespace

int RunRaceCommand(const RaceCommandOptions& options, const WindowOptions* windowOptions) {
  RaceCommandOptions o = options;
  Random::InitState(static_cast<uint64_t>(o.seed));
  // Nothing is heard from a headless race.
  if (!o.window) AudioSystem::Instance().Open(AudioOutput::Null);

  // Removed on every way out of this function.
  TemporaryStore temp;
  if (!o.dataDir.empty()) {
    DataDirectory::SetOverride(o.dataDir);
    PlayerPrefs::OpenDefaultFile();
  } else {
    std::string error;
    if (!temp.Create(error)) {
      std::fprintf(stderr, "racer race: %s\n", error.c_str());
      return 1;
    }
    PlayerPrefs::OpenFile(temp.folder() / "prefs.db");
  }

  auto& game = content::GameContent::Instance();
  const auto& catalogue = game.catalogue();
  if (o.track < 1 || o.track > static_cast<int>(catalogue.tracks.size())) {
    std::fprintf(stderr, "racer race: --track must be between 1 and %zu\n",
                 catalogue.tracks.size());
    return 2;
  }
  if (o.vehicle < 1 || o.vehicle > static_cast<int>(catalogue.vehicles.size())) {
    std::fprintf(stderr, "racer race: --vehicle must be between 1 and %zu\n",
                 catalogue.vehicles.size());
    return 2;
  }
  const auto& track = catalogue.tracks[static_cast<size_t>(o.track - 1)];
  const auto& vehicle = catalogue.vehicles[static_cast<size_t>(o.vehicle - 1)];
  // A broken item keeps its number; choosing it is refused with its fault.
  for (const content::LoadError* fault :
       {track.fault ? &*track.fault : nullptr, vehicle.fault ? &*vehicle.fault : nullptr}) {
    if (!fault) continue;
    std::fprintf(stderr, "racer race: %s\n", fault->ToString().c_str());
    return 2;
  }
  for (int n : o.opponentVehicles) {
    if (n > static_cast<int>(catalogue.vehicles.size())) {
      std::fprintf(stderr, "racer race: --opponent-vehicles: %d is not a vehicle (1 to %zu)\n", n,
                   catalogue.vehicles.size());
      return 2;
    }
    if (const auto& fault = catalogue.vehicles[static_cast<size_t>(n - 1)].fault) {
      std::fprintf(stderr, "racer race: %s\n", fault->ToString().c_str());
      return 2;
    }
  }
  // More opponents than the grid holds are cut to it, and the command says so.
  const int gridOpponents = std::max(0, track.layout.data().markers.gridSlots - 1);
  const int opponents = o.opponents >= 0 ? o.opponents : track.entry.aiCount;
  if (opponents > gridOpponents) {
    std::fprintf(stderr,
                 "racer race: %s has %d starting positions: racing with %d opponents, not %d\n",
                 track.entry.name.c_str(), gridOpponents + 1, gridOpponents, opponents);
    o.opponents = gridOpponents;
  }
  if (o.mixed) {
    o.opponentVehicles.clear();
    for (size_t i : content::MixedGrid(std::max(opponents, 1)))
      o.opponentVehicles.push_back(static_cast<int>(i) + 1);
  }
  WriteRaceSetup(o, track, vehicle);
  // Only a race someone watches gets the race screen.
  content::RegisterRaceScenes(/*raceScreen=*/o.window || o.raceScreen);
  if (!o.opponentVehicles.empty()) {
    std::vector<size_t> indices;
    for (int n : o.opponentVehicles) indices.push_back(static_cast<size_t>(n - 1));
    content::RegisterRaceSceneWithOpponents(track.entry.sceneName, o.window || o.raceScreen,
                                            indices);
  }
  RaceWatch watch;
  watch.Begin(track, vehicle.entry.name);
  if (!SceneManager::LoadSceneNow(track.entry.sceneName)) {
    std::fprintf(stderr, "racer race: the scene '%s' could not be loaded\n",
                 track.entry.sceneName.c_str());
    return 1;
  }
  watch.AttachToScene();
  const char* command = o.playback ? "racer replay" : "racer race";
  ReplaySaver saver;
  if (!o.saveReplay.empty()) saver.Arm();
  std::optional<ReplayPlayer> player;
  if (o.playback) {
    std::string error;
    player.emplace(*o.playback);
    if (!player->Arm(o.window, o.replaySpeed, error)) {
      std::fprintf(stderr, "%s: %s\n", command, error.c_str());
      RaceEvents::raceStarted.Unsubscribe(nullptr);
      FrameLoop::Reset();
      return 2;
    }
  }

  if (o.computerDrivesPlayer) {
    // The player's car is driven by the computer for the whole race (in a
    // replay, up to a time trial's start line).
    RaceEvents::racersSpawned.Subscribe(nullptr, [&watch] { watch.HandPlayerToComputer(); });
    watch.HandPlayerToComputer();
    // A time trial gives the car back to the player at the line; the
    // computer takes it again for the timed laps.
    if (!o.playback)
      RaceEvents::raceStarted.Subscribe(nullptr, [&watch] { watch.RetakePlayerAfterStart(); });
  }

  // The limit follows the laps the race really runs (a lap knockout runs
  // one lap fewer than it has racers, whatever was asked), known once the
  // race has set itself up and spawned its racers.
  double limit = o.timeLimit;
  RunStats stats;
  int windowCode = 0;
  if (o.window && windowOptions) {
    GameObject* command = GameObject::Create("Race Command");
    // It outlives a restart or the next race, so the frame times cover the run.
    DontDestroyOnLoad(command);
    auto* shown = command->AddComponent<WindowedRaceWatch>();
    shown->watch = &watch;
    shown->computerDrivesPlayer = o.computerDrivesPlayer;
    if (player) shown->replay = &*player;
    std::vector<double> frameSeconds;
    shown->frameSeconds = &frameSeconds;
    // Without the menu scene, leaving a race goes on to the next career track.
    int track = o.track;
    RaceUILinks::leaveWithoutMenu = [&track] { GoToNextCareerTrack(track); };
    const double wall = Time::WallClockSeconds();
    windowCode = RunWindowed(*windowOptions);
    RaceUILinks::leaveWithoutMenu = nullptr;
    PrintFrameTimes(frameSeconds);
    stats.simulatedSeconds = Time::time;
    stats.wallSeconds = Time::WallClockSeconds() - wall;
  } else {
    constexpr float kFrame = 0.02f;
    const double start = Time::time;
    const uint64_t most = static_cast<uint64_t>(1e7 / kFrame);
    stats = FrameLoop::RunHeadless(most, kFrame, [&] {
      watch.Sample();
      if (limit <= 0.0)
        if (RaceManager* race = RaceManager::instance.Get(); race && race->GetSpawnedPlayer())
          limit = watch.DefaultTimeLimit(race->totalLaps);
      if (watch.Done() || (player && player->Done())) return true;
      // The frame that reaches the limit is the last one run.
      return limit > 0.0 && Time::time - start >= limit - kFrame * 0.5;
    });
  }

  RaceResults results = watch.Collect();
  if (player && !player->error().empty()) {
    std::fprintf(stderr, "%s: %s\n", command, player->error().c_str());
    RaceEvents::racersSpawned.Unsubscribe(nullptr);
    RaceEvents::raceStarted.Unsubscribe(nullptr);
    FrameLoop::Reset();
    return 2;
  }
  if (!o.saveReplay.empty()) {
    // The last racer's crossing is in the step after the one that saw it.
    if (!o.window)
      for (int i = 0; i < 25; ++i) FrameLoop::Frame(0.02f);
    std::string error;
    if (!saver.EndAndSave(o.saveReplay, o, track.entry.name, error)) {
      std::fprintf(stderr, "%s: the replay was not saved: %s\n", command, error.c_str());
      if (!results.error.empty()) results.error += "; ";
      results.error += "replay not saved";
    } else {
      std::fprintf(stderr, "replay saved to %s\n", o.saveReplay.c_str());
    }
  }
  results.simulatedSeconds = stats.simulatedSeconds;
  results.wallSeconds = stats.wallSeconds;
  if (!results.complete && results.error.empty() && player && player->Done())
    results.error = "the replay ended before the race did";
  if (!results.complete && results.error.empty() && o.window)
    results.error = "the window closed before the race ended";
  if (!results.complete && results.error.empty())
    results.error = "time limit of " + std::to_string(static_cast<long long>(limit)) +
                    " simulated seconds reached";

  std::fputs((o.json ? FormatResultsJson(results) + "\n" : FormatResultsTable(results)).c_str(),
             stdout);
  RaceEvents::racersSpawned.Unsubscribe(nullptr);
  RaceEvents::raceStarted.Unsubscribe(nullptr);
  FrameLoop::Reset();
  // A window closed early, or a screenshot run, ends as the window says.
  if (o.window && windowOptions &&
      (windowCode != 0 || !windowOptions->screenshotPath.empty() || windowOptions->maxFrames > 0 ||
       !results.complete))
    return windowCode;
  return results.complete && (o.saveReplay.empty() || results.error.empty()) ? 0 : 1;
}
