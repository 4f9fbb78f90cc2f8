// racer: the windowed game, and the headless commands that run the same
// scenes without a window.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/demo_scene.h"
#include "app/race_command.h"
#include "app/replay_command.h"
#include "app/tournament_command.h"
#include "engine/app/data_directory.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "menu/menu_scene.h"
#include "menu/race_paint.h"
#include "menu/settings_store.h"
#include "shell/game/game_manager.h"
#include "shell/screens/shell_screens.h"
#include "shell/start/start_scenes.h"
#include "tournament/screens/tournament_screens.h"

using namespace engine;

namespace {
// On stdout when asked for (--help), else on stderr after the error.
void Usage(FILE* to = stderr) {
  std::fprintf(to,
               "usage: racer [--headless] [--data-dir DIR] [--seed N] [window flags]\n"
               "       racer demo [--data-dir DIR] [--seed N] [--frames N]\n"
               "       racer race [--track N] [--type TYPE] [--opponents K] [--laps L]\n"
               "                  [--difficulty Easy|Medium|Hard|Custom] [--vehicle V]\n"
               "                  [--opponent-vehicles V1,V2,... | --mixed]\n"
               "                  [--seed S] [--json] [--data-dir DIR] [--time-limit SECONDS]\n"
               "                  [--window] [--verbose] [--save-replay FILE] [window flags]\n"
               "       racer replay FILE [--window] [--speed 1|2|4] [--json] [--verbose]\n"
               "       racer tournament [--index N] [--seed S] [--json] [--data-dir DIR]\n"
               "                        [--currency C] [--verbose]\n"
               "window flags: --screenshot FILE --frames N --width W --height H --fullscreen\n"
               "              --no-vsync --msaa N --frame-time SECONDS\n");
}

int RaceMain(std::vector<std::string> args) {
  std::string error;
  WindowOptions window;
  RaceCommandOptions options;
  if (!ParseWindowArguments(args, window, error)) {
    std::fprintf(stderr, "racer race: %s\n", error.c_str());
    return 2;
  }
  options.window = !window.screenshotPath.empty();
  auto line = CommandLine::Parse(args, RaceCommandGrammar(), error);
  if (line && line->Has("help")) {
    Usage(stdout);
    return 0;
  }
  if (!line || !ReadRaceCommandOptions(*line, options, error)) {
    std::fprintf(stderr, "racer race: %s\n", error.c_str());
    Usage();
    return 2;
  }
  // The race's own info lines would drown the table; warnings still show,
  // and with --verbose everything.
  Log::SetStderrLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
  if (options.window && !DisplayAvailable()) {
    std::fprintf(stderr, "racer race: no display for --window; set DISPLAY or use xvfb-run\n");
    return 3;
  }
  return RunRaceCommand(options, &window);
}

// `racer tournament`: one whole tournament, the player's races under the computer.
int TournamentMain(const std::vector<std::string>& args) {
  std::string error;
  TournamentCommandOptions options;
  auto line = CommandLine::Parse(args, TournamentCommandGrammar(), error);
  if (line && line->Has("help")) {
    Usage(stdout);
    return 0;
  }
  if (!line || !ReadTournamentCommandOptions(*line, options, error)) {
    std::fprintf(stderr, "racer tournament: %s\n", error.c_str());
    Usage();
    return 2;
  }
  Log::SetStderrLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
  return RunTournamentCommand(options);
}

// `racer demo`: the engine's own small scene (routines, handles, the store).
int DemoMain(const std::vector<std::string>& args) {
  using C = CommandLine;
  const C::Grammar grammar{C::Text("data-dir"), C::Integer("seed", INT64_MIN, INT64_MAX),
                           C::Integer("frames", 0, 100000000), C::Switch("headless")};
  std::string error;
  auto line = CommandLine::Parse(args, grammar, error);
  if (!line) {
    std::fprintf(stderr, "racer demo: %s\n", error.c_str());
    return 2;
  }
  const auto seed = line->Integer("seed");
  const auto frames = line->Integer("frames");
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

// The game: the consent screen, the splash and the menu scene in a window, races started from it
// driven by the player with keys or a gamepad. Without a display, the headless race.
int GameMain(std::vector<std::string> args) {
  std::string error;
  WindowOptions window;
  if (!ParseWindowArguments(args, window, error)) {
    std::fprintf(stderr, "racer: %s\n", error.c_str());
    return 2;
  }
  using C = CommandLine;
  const C::Grammar grammar{C::Text("data-dir"), C::Integer("seed", INT64_MIN, INT64_MAX),
                           C::Switch("headless"), C::Switch("help")};
  auto line = CommandLine::Parse(args, grammar, error);
  if (!line || line->Has("help") || !line->command().empty()) {
    if (!line)
      std::fprintf(stderr, "racer: %s\n", error.c_str());
    else if (!line->command().empty())
      std::fprintf(stderr, "racer: unknown command '%s'\n", line->command().c_str());
    Usage(line && line->Has("help") ? stdout : stderr);
    return line && line->Has("help") ? 0 : 2;
  }
  RaceCommandOptions options;
  if (auto seed = line->Integer("seed")) options.seed = *seed;
  // The player's own store, unless told otherwise.
  options.dataDir = line->Value("data-dir").value_or(DataDirectory::Path().string());
  Log::SetStderrLevel(LogLevel::Warning);
  if (line->Has("headless") || !DisplayAvailable()) {
    if (!line->Has("headless"))
      std::printf(
          "No display: running a headless race (the player's car driven by the computer).\n");
    return RunRaceCommand(options);
  }
  Random::InitState(static_cast<uint64_t>(options.seed));
  DataDirectory::SetOverride(options.dataDir);
  PlayerPrefs::OpenDefaultFile();
  // The chosen graphics level from the first frame on (the menu shows it).
  settings_store::ApplyGraphicLevel();
  GameManager::Instance();
  InstallTournamentScreens();
  InstallShellScreens();
  RegisterMenuScene();
  RegisterStartScenes();
  InstallRacePaint();
  std::printf(
      "Arrow keys or W/A/S/D to drive, Space for the handbrake, Shift for nitro, Escape to "
      "pause.\n");
  // Consent (first run), the splash, then the menu.
  if (!SceneManager::LoadSceneNow(kConsentSceneName)) return 1;
  const int code = RunWindowed(window);
  FrameLoop::Reset();
  return code;
}
}  // namespace

int main(int argc, char** argv) {
  // Every command and screen runs inside one engine context.
  engine::EngineContext context;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "race") return RaceMain(args);
  if (!args.empty() && args[0] == "demo") return DemoMain(args);
  if (!args.empty() && args[0] == "replay") {
    WindowOptions window;
    return RunReplayCommand(args, window);
  }
  if (!args.empty() && args[0] == "tournament") return TournamentMain(args);
  return GameMain(args);
}
