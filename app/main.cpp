// racer: the windowed game, and the headless commands that run the same
// scenes without a window.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/demo_scene.h"
#include "app/race_command.h"
#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"

using namespace engine;

namespace {
void Usage() {
  std::fprintf(stderr,
               "usage: racer [--headless] [--data-dir DIR] [--seed N] [--frames N]\n"
               "       racer race [--track N] [--type TYPE] [--opponents K] [--laps L]\n"
               "                  [--difficulty Easy|Medium|Hard|Custom] [--vehicle V]\n"
               "                  [--seed S] [--json] [--data-dir DIR] [--time-limit SECONDS]\n");
}

int RaceMain(const std::vector<std::string>& args) {
  std::string error;
  auto line = CommandLine::Parse(args, RaceCommandGrammar(), error);
  RaceCommandOptions options;
  if (!line || !ReadRaceCommandOptions(*line, options, error)) {
    std::fprintf(stderr, "racer race: %s\n", error.c_str());
    Usage();
    return 2;
  }
  // The race's own info lines would drown the table; warnings still show.
  Log::SetStderrLevel(LogLevel::Warning);
  return RunRaceCommand(options);
}
}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "race") return RaceMain(args);
  CommandLine::Grammar grammar{{"data-dir", "seed", "frames"}, {"headless", "help"}};
  std::string error;
  auto line = CommandLine::Parse(args, grammar, error);
  if (!line || line->Has("help")) {
    if (!line) std::fprintf(stderr, "racer: %s\n", error.c_str());
    Usage();
    return line ? 0 : 2;
  }
  if (!line->command().empty()) {
    std::fprintf(stderr, "racer: unknown command '%s'\n", line->command().c_str());
    Usage();
    return 2;
  }
  const auto seed = line->Integer("seed", error);
  const auto frames = line->Integer("frames", error);
  if (!error.empty()) {
    std::fprintf(stderr, "racer: %s\n", error.c_str());
    return 2;
  }
  if (auto dir = line->Value("data-dir")) DataDirectory::SetOverride(*dir);
  Random::InitState(static_cast<uint64_t>(seed.value_or(1)));
  PlayerPrefs::OpenDefaultFile();

  RegisterDemoScene();
  SceneManager::LoadSceneNow("Demo");
  const RunStats stats = FrameLoop::RunHeadless(static_cast<uint64_t>(frames.value_or(150)), 0.02f);
  std::printf("ran %llu frames: %.2f s simulated in %.3f s\n",
              static_cast<unsigned long long>(stats.frames), stats.simulatedSeconds,
              stats.wallSeconds);
  FrameLoop::Reset();
  return 0;
}
