#pragma once
// The best lap of a track and vehicle kept in the data directory
// ("ghost_<track>_<vehicle>.ghost"), so the next time trial races it. A
// missing file is no lap; a damaged, foreign, truncated or other-version
// file is ignored with one warning. Saving replaces the file atomically.
#include <optional>
#include <string>
#include <vector>

#include "race/replay/vehicle_state.h"

struct GhostLap {
  std::string track;     // the race scene's name
  std::string vehicle;   // the vehicle's name
  float lapTime = 0.0f;  // s
  std::vector<VehicleState> frames;
};

inline constexpr uint32_t kGhostFileVersion = 1;

// The file's name for a track and vehicle (letters, digits, '-' and '_').
std::string GhostFileName(const std::string& track, const std::string& vehicle);
std::optional<GhostLap> LoadGhostLap(const std::string& track, const std::string& vehicle);
// False (logged) when the file could not be written.
bool SaveGhostLap(const GhostLap& lap);

// The file's bytes and their reading, for tests and the fuzz target.
std::string EncodeGhostLap(const GhostLap& lap);
std::optional<GhostLap> DecodeGhostLap(std::string_view bytes, std::string& error);
