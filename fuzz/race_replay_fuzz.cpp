// A race replay file (racer replay FILE). The first byte picks the shape of
// the input: 0, the file's bytes as they are (damaged, foreign, truncated
// files); otherwise a payload packed into a well-formed container, so the
// header, racer list and frame reading behind the checksum is fuzzed too.
// A replay that reads must write and read back the same.
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "fuzz/fuzz_input.h"
#include "race/replay/recording_file.h"
#include "race/replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  (void)quiet;
  // The container's kind tag, as the game writes it.
  static const std::string tag = EncodeReplay(ReplayRecording{}).substr(0, 8);
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string bytes =
      data[0] == 0 ? std::string(rest) : recording_file::Pack(tag, kReplayFileVersion, rest);
  std::string error;
  const std::optional<ReplayRecording> replay = DecodeReplay(bytes, error);
  if (!replay) return 0;
  if (replay->racers.empty() || replay->racers.size() > kMaxReplayRacers) std::abort();
  const std::optional<ReplayRecording> again = DecodeReplay(EncodeReplay(*replay), error);
  if (!again || again->scene != replay->scene || again->racers.size() != replay->racers.size())
    std::abort();
  for (size_t i = 0; i < replay->racers.size(); ++i)
    if (again->racers[i].frames.size() != replay->racers[i].frames.size() ||
        again->racers[i].name != replay->racers[i].name)
      std::abort();
  return 0;
}
