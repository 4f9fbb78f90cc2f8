#pragma once
// The race command's replay files: `racer race --save-replay FILE` records
// the race to its last racer and writes the file; `racer replay FILE` spawns
// the same race again and, from the start, lets every racer follow its
// recorded frames while the race's own laps, clocks and standings run on
// them, so the standings it reaches are the race's.
#include <string>

#include "race/replay/replay_file.h"

struct RaceCommandOptions;

namespace engine {
class GameObject;
}

// A fingerprint of the loaded race scene's route (its path nodes'
// positions): replays are refused on any other layout.
uint64_t LoadedRouteFingerprint();

class ReplaySaver {
 public:
  // After the race scene is loaded: records every racer from the start to
  // EndAndSave (a time trial too, which keeps no replay of its own).
  void Arm();
  // Stops recording and writes the file; false with `error` set.
  bool EndAndSave(const std::string& path, const RaceCommandOptions& options,
                  const std::string& trackName, std::string& error);
};

class ReplayPlayer {
 public:
  explicit ReplayPlayer(const ReplayRecording& recording) : recording_(recording) {}
  // After the race scene is loaded; false with `error` set when the file
  // belongs to another layout of the track. `watched`: shown in a window
  // (the cars move as bodies, wheels and lights working); else only the
  // poses are placed.
  bool Arm(bool watched, int speed, std::string& error);
  // The recording has been played to its end (or could not be bound to the
  // spawned racers: `error` says why).
  bool Done() const;
  bool started() const { return started_; }
  const std::string& error() const { return error_; }

 private:
  void Begin();
  const ReplayRecording& recording_;
  bool watched_ = false;
  int speed_ = 1;
  bool started_ = false;
  std::string error_;
};
