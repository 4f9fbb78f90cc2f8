/*
 * Turns a best lap into the bytes of a recording file and back, and keeps it in the data directory
 * under a name built from track and vehicle. Saving encodes the fields and passes the packed bytes
 * to the atomic writer; loading reads the file whole, unpacks the container and then checks the
 * lap itself. Encoder and decoder must agree on the field order: track, vehicle, lap time, frame
 * count, frames.
 */
#include "race/replay/ghost_file.h"

#include <cctype>
#include <cmath>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "race/replay/recording_file.h"

namespace {
constexpr const char* kTag = "RCRGHOST";
// A lap of more than an hour is no lap worth keeping.
constexpr uint32_t kMaxFrames = 3600 * 50;

// Replaces each byte that is not alphanumeric or '-' with '_', so "GT 3/R" becomes "GT_3_R".
// Different names can end up the same, which is why LoadGhostLap compares the names stored inside
// the file.
std::string Slug(const std::string& name) {
  std::string out;
  for (unsigned char c : name) out += std::isalnum(c) || c == '-' ? static_cast<char>(c) : '_';
  // An empty name still yields one character, and long ones are cut at 80 bytes to bound the file
  // name.
  return out.empty() ? "_" : out.substr(0, 80);
}
}  // namespace

std::string GhostFileName(const std::string& track, const std::string& vehicle) {
  return "ghost_" + Slug(track) + "_" + Slug(vehicle) + ".ghost";
}

std::string EncodeGhostLap(const GhostLap& lap) {
  recording_file::Writer w;
  w.Text(lap.track);
  w.Text(lap.vehicle);
  w.F32(lap.lapTime);
  // The count goes ahead of the frames so that the decoder can check it against the bytes left.
  w.U32(static_cast<uint32_t>(lap.frames.size()));
  for (const VehicleState& s : lap.frames) w.State(s);
  return recording_file::Pack(kTag, kGhostFileVersion, w.bytes());
}

std::optional<GhostLap> DecodeGhostLap(std::string_view bytes, std::string& error) {
  std::optional<std::string> payload =
      recording_file::Unpack(bytes, kTag, kGhostFileVersion, "best-lap ghost", error);
  if (!payload) return std::nullopt;
  recording_file::Reader r(*payload);
  GhostLap lap;
  lap.track = r.Text();
  lap.vehicle = r.Text();
  lap.lapTime = r.F32();
  const uint32_t count = r.U32();
  // The bytes left must match the count exactly, so a false count is refused before resize
  // allocates for it. Playback starts at the second frame, and a lap of fewer than two is refused.
  if (!r.ok() || !std::isfinite(lap.lapTime) || lap.lapTime <= 0.0f || count < 2 ||
      count > kMaxFrames || r.left() != static_cast<size_t>(count) * sizeof(VehicleState)) {
    error = "malformed lap";
    return std::nullopt;
  }
  lap.frames.resize(count);
  for (VehicleState& s : lap.frames)
    if (!r.State(s)) {
      error = "malformed frame";
      return std::nullopt;
    }
  return lap;
}

std::optional<GhostLap> LoadGhostLap(const std::string& track, const std::string& vehicle) {
  const std::optional<std::filesystem::path> path =
      engine::DataDirectory::Resolve(GhostFileName(track, vehicle));
  std::error_code ec;
  // Having no file yet is normal, so this returns before the warning below.
  if (!path || !std::filesystem::exists(*path, ec)) return std::nullopt;
  std::string error;
  std::optional<GhostLap> lap;
  if (std::optional<std::string> bytes = recording_file::ReadWhole(*path, error)) {
    lap = DecodeGhostLap(*bytes, error);
    if (lap && (lap->track != track || lap->vehicle != vehicle)) {
      error = "it holds the lap of '" + lap->vehicle + "' on '" + lap->track + "'";
      lap.reset();
    }
  }
  if (!lap) engine::Log::Warning("Best-lap ghost " + path->string() + " ignored: " + error);
  return lap;
}

bool SaveGhostLap(const GhostLap& lap) {
  const std::optional<std::filesystem::path> path =
      engine::DataDirectory::Resolve(GhostFileName(lap.track, lap.vehicle));
  if (!path) return false;
  std::string error;
  if (!recording_file::WriteAtomically(*path, EncodeGhostLap(lap), error)) {
    engine::Log::Warning("Best-lap ghost not saved: " + error);
    return false;
  }
  return true;
}
