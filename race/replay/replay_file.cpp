/*
 * Turns a ReplayRecording into the bytes of a replay file and back. EncodeReplay writes the
 * set-up, the racer list and the frames through one Writer and packs them under a tag and a
 * version. DecodeReplay unpacks them, reads in the same order and rejects counts that do not fit
 * the payload, with a message in `error`. SaveReplay and LoadReplay add the disk step.
 */
#include "race/replay/replay_file.h"

#include "race/replay/recording_file.h"

namespace {
constexpr const char* kTag = "RCRRPLAY";
// Two hours of racing per racer at 50 steps a second.
constexpr uint32_t kMaxFrames = 2 * 3600 * 50;
}  // namespace

std::string EncodeReplay(const ReplayRecording& r) {
  recording_file::Writer w;
  // The order and width of these fields are the format: DecodeReplay reads them back in this
  // sequence, so a change here needs the same change there.
  w.Text(r.track);
  w.Text(r.scene);
  w.U64(r.routeFingerprint);
  w.Text(r.raceType);
  w.Text(r.difficulty);
  w.I32(r.laps);
  w.I32(r.opponents);
  w.I32(r.vehicle);
  w.U64(r.seed);
  w.U32(static_cast<uint32_t>(r.racers.size()));
  for (const ReplayRacer& racer : r.racers) {
    w.Text(racer.name);
    w.Text(racer.vehicle);
    w.U32(static_cast<uint32_t>(racer.frames.size()));
  }
  // Frames follow the whole racer list, so the decoder knows all the lengths before it reads the
  // first frame.
  for (const ReplayRacer& racer : r.racers)
    for (size_t i = 0; i < racer.frames.size(); ++i) w.State(racer.frames[i]);
  return recording_file::Pack(kTag, kReplayFileVersion, w.bytes());
}

std::optional<ReplayRecording> DecodeReplay(std::string_view bytes, std::string& error) {
  std::optional<std::string> payload =
      recording_file::Unpack(bytes, kTag, kReplayFileVersion, "race replay", error);
  if (!payload) return std::nullopt;
  recording_file::Reader in(*payload);
  ReplayRecording r;
  r.track = in.Text();
  r.scene = in.Text();
  r.routeFingerprint = in.U64();
  r.raceType = in.Text();
  r.difficulty = in.Text();
  r.laps = in.I32();
  r.opponents = in.I32();
  r.vehicle = in.I32();
  r.seed = in.U64();
  const uint32_t count = in.U32();
  // The count is checked before it sizes the vectors, so a corrupt value causes no huge
  // allocation.
  if (!in.ok() || count < 1 || count > kMaxReplayRacers) {
    error = "malformed header";
    return std::nullopt;
  }
  std::vector<uint32_t> frames(count);
  uint64_t total = 0;
  bool tooLong = false;
  r.racers.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    r.racers[i].name = in.Text();
    r.racers[i].vehicle = in.Text();
    frames[i] = in.U32();
    tooLong = tooLong || frames[i] > kMaxFrames;
    total += frames[i];
  }
  // The frames must fill the rest exactly: two racers with 100 and 50 frames need 150 × 68 =
  // 10,200 bytes left. The 64-bit total cannot wrap with at most 100 racers.
  if (!in.ok() || tooLong || total * sizeof(VehicleState) != in.left()) {
    error = "malformed racer list";
    return std::nullopt;
  }
  VehicleState s;
  for (uint32_t i = 0; i < count; ++i)
    for (uint32_t f = 0; f < frames[i]; ++f) {
      if (!in.State(s)) {
        error = "malformed frame";
        return std::nullopt;
      }
      r.racers[i].frames.push_back(s);
    }
  return r;
}

bool SaveReplay(const std::string& path, const ReplayRecording& replay, std::string& error) {
  return recording_file::WriteAtomically(path, EncodeReplay(replay), error);
}

std::optional<ReplayRecording> LoadReplay(const std::string& path, std::string& error) {
  std::optional<std::string> bytes = recording_file::ReadWhole(path, error);
  if (!bytes) return std::nullopt;
  return DecodeReplay(*bytes, error);
}
