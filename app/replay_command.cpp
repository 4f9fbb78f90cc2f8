/*
 * Checks a replay request and turns it into an ordinary race run that carries the recording along.
 * Arguments are parsed first, then the file is loaded, its scene is matched to a usable catalogue
 * track, and the recorded set-up is copied into RaceCommandOptions for RunRaceCommand. Bad
 * arguments or an unusable recording return 2, a missing display returns 3, and otherwise the race
 * command's exit code is passed on.
 */
#include "app/replay_command.h"

#include <algorithm>
#include <cstdio>

#include "app/command_line.h"
#include "app/race_command.h"
#include "content/builder/scene/game_content.h"
#include "engine/core/log.h"
#include "engine/render/window.h"
#include "race/replay/replay_file.h"

int RunReplayCommand(const std::vector<std::string>& args, engine::WindowOptions& window) {
  std::string error;
  std::vector<std::string> rest = args;
  // Handled first, because the grammar further down names only this command's own flags.
  if (!engine::ParseWindowArguments(rest, window, error)) {
    std::fprintf(stderr, "racer replay: %s\n", error.c_str());
    return 2;
  }
  constexpr const char* kUsage =
      "usage: racer replay FILE [--window] [--speed 1|2|4] [--json] [--verbose] [window flags]\n";
  if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // racer replay FILE [flags]
  if (rest.size() < 2 || rest[1].rfind("--", 0) == 0) {
    std::fprintf(
        stderr,
        "racer replay: which replay file? (racer replay FILE [--window] [--speed 1|2|4])\n");
    return 2;
  }
  const std::string file = rest[1];
  // With the file name taken out, the parser sees only flags after the first word.
  rest.erase(rest.begin() + 1);
  using C = CommandLine;
  const C::Grammar grammar{C::Switch("window"), C::Integer("speed", 1, 4), C::Switch("json"),
                           C::Switch("verbose"), C::Switch("headless")};
  auto line = CommandLine::Parse(rest, grammar, error);
  if (!line) {
    std::fprintf(stderr, "racer replay: %s\n", error.c_str());
    return 2;
  }
  const int speed = static_cast<int>(line->Integer("speed").value_or(1));
  // The grammar's range of 1 to 4 lets 3 through, so it is turned away here.
  if (speed == 3) {
    std::fprintf(stderr, "racer replay: --speed must be 1, 2 or 4 (got '3')\n");
    return 2;
  }
  engine::Log::SetStderrLevel(line->Has("verbose") ? engine::LogLevel::Info
                                                   : engine::LogLevel::Warning);

  const std::optional<ReplayRecording> replay = LoadReplay(file, error);
  if (!replay) {
    std::fprintf(stderr, "racer replay: %s: %s\n", file.c_str(), error.c_str());
    return 2;
  }
  const auto& catalogue = content::GameContent::Instance().catalogue();
  int track = 0;
  // Track numbers are 1-based, so index 2 becomes track 3 and 0 is left to mean no match.
  for (size_t i = 0; i < catalogue.tracks.size(); ++i)
    if (catalogue.tracks[i].entry.sceneName == replay->scene && catalogue.tracks[i].usable())
      track = static_cast<int>(i) + 1;
  if (track == 0) {
    std::fprintf(stderr, "racer replay: %s: recorded on %s (%s), a track this game does not have\n",
                 file.c_str(), replay->track.c_str(), replay->scene.c_str());
    return 2;
  }

  // The recorded seed and counts are reused so that the same field spawns; ReplayPlayer::Begin
  // refuses one whose size or vehicles differ.
  RaceCommandOptions o;
  o.track = track;
  o.type = replay->raceType;
  o.opponents = replay->opponents;
  o.laps = replay->laps;
  o.difficulty = replay->difficulty;
  o.vehicle = replay->vehicle;
  o.seed = static_cast<long long>(replay->seed);
  o.json = line->Has("json");
  o.verbose = line->Has("verbose");
  o.window = line->Has("window") || !window.screenshotPath.empty();
  // Points into the local `replay`, which stays alive until RunRaceCommand has returned.
  o.playback = &*replay;
  o.replaySpeed = speed;
  if (o.window && !engine::DisplayAvailable()) {
    std::fprintf(stderr, "racer replay: no display for --window; set DISPLAY or use xvfb-run\n");
    return 3;
  }
  return RunRaceCommand(o, &window);
}
