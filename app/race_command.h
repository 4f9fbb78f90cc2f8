#pragma once
// `racer race`: runs one race without a window, the player's car driven by
// the computer, and prints the results and the simulation speed.
#include <string>
#include <vector>

#include "app/command_line.h"

namespace engine {
struct WindowOptions;
}

namespace content {
struct CatalogueTrack;
struct CatalogueVehicle;
}  // namespace content

struct RaceCommandOptions {
  int track = 1;           // 1-based, the career order ("Track #1" ...)
  std::string type;        // race type name; empty: the track's career type
  int opponents = -1;      // -1: the track's career count
  int laps = -1;           // -1: the track's career laps
  std::string difficulty;  // "Easy", "Medium", "Hard" or "Custom"; empty: career
  int vehicle = 1;         // 1-based, catalogue order
  // The opponents' vehicles (1-based, catalogue order), taken in turn along
  // the grid; empty: the race draws them from every vehicle. A list may mix
  // formula cars, race-kit cars and motorbikes.
  std::vector<int> opponentVehicles;
  // The opponents take the vehicle families in turn (content::MixedGrid).
  bool mixed = false;
  long long seed = 1;
  bool json = false;
  bool verbose = false;  // the race's own info lines on stderr too
  std::string dataDir;   // empty: a temporary store
  bool window = false;   // show the race in a window
  // The race screen in a race without a window (tests: the race must come
  // out the same with it); a windowed race always has it.
  bool raceScreen = false;
  bool computerDrivesPlayer = true;  // false: the player drives (the game)
  double timeLimit = 0;              // simulated seconds before giving up; 0: from the track
  std::string saveReplay;            // write the race's recording to this file; empty: none
  // `racer replay`: the recording to play instead of racing, at this speed
  // (1, 2 or 4). Null: a race.
  const struct ReplayRecording* playback = nullptr;
  int replaySpeed = 1;
};

// The set-up keys, written as the menu writes them for a career race, with
// the command's own choices in place of the track's career values.
void WriteRaceSetup(const RaceCommandOptions& o, const content::CatalogueTrack& track,
                    const content::CatalogueVehicle& vehicle);

// "1,7,8" into {1, 7, 8}: whole numbers of 1 or more separated by commas;
// false (and `out` unchanged) for anything else.
bool ParseVehicleList(const std::string& text, std::vector<int>& out);

// Flags of `racer race`, for the command line parser.
CommandLine::Grammar RaceCommandGrammar();
// Reads the options; false with `error` set on a bad value.
bool ReadRaceCommandOptions(const CommandLine& line, RaceCommandOptions& options,
                            std::string& error);
// Runs the race and prints the results. Returns the process exit code:
// 0 when the race completed, 1 when it hit the time limit or could not
// start, 2 for bad options. With `window` set the race is shown in a window
// opened with `windowOptions` (the window flags of the command line).
int RunRaceCommand(const RaceCommandOptions& options,
                   const engine::WindowOptions* windowOptions = nullptr);
