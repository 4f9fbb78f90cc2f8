#pragma once
// A race's recording as a file (`racer race --save-replay FILE`, played by
// `racer replay FILE`): the track and the race's set-up, so the same race
// can be spawned again, each recorded racer's name and vehicle, and every
// racer's frames. The track is named by its scene and checked by a
// fingerprint of its route, so a replay never plays on another layout.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "race/replay/frame_track.h"

struct ReplayRacer {
  std::string name;
  std::string vehicle;
  FrameTrack frames;
};

struct ReplayRecording {
  std::string track;  // catalogue name ("Track #1")
  std::string scene;  // race scene name ("SpeedwayOval")
  uint64_t routeFingerprint = 0;
  // The race's set-up as the race command wrote it.
  std::string raceType;
  std::string difficulty;
  int laps = 0;
  int opponents = 0;
  int vehicle = 1;  // 1-based, catalogue order
  uint64_t seed = 1;
  std::vector<ReplayRacer> racers;
};

inline constexpr uint32_t kReplayFileVersion = 1;
inline constexpr size_t kMaxReplayRacers = 100;

std::string EncodeReplay(const ReplayRecording& replay);
std::optional<ReplayRecording> DecodeReplay(std::string_view bytes, std::string& error);
bool SaveReplay(const std::string& path, const ReplayRecording& replay, std::string& error);
std::optional<ReplayRecording> LoadReplay(const std::string& path, std::string& error);
