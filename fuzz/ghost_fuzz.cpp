// A best-lap ghost file. The first byte picks the shape of the input: 0, the
// file's bytes as they are (damaged, foreign, truncated files); otherwise a
// payload packed into a well-formed container, so the lap and frame reading
// behind the checksum is fuzzed too. A lap that reads must write and read
// back the same.
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "fuzz/fuzz_input.h"
#include "race/replay/ghost_file.h"
#include "race/replay/recording_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  (void)quiet;
  // The container's kind tag, as the game writes it.
  static const std::string tag = EncodeGhostLap(GhostLap{}).substr(0, 8);
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string bytes =
      data[0] == 0 ? std::string(rest) : recording_file::Pack(tag, kGhostFileVersion, rest);
  std::string error;
  const std::optional<GhostLap> lap = DecodeGhostLap(bytes, error);
  if (!lap) return 0;
  if (lap->frames.size() < 2 || !(lap->lapTime > 0.0f)) std::abort();
  const std::optional<GhostLap> again = DecodeGhostLap(EncodeGhostLap(*lap), error);
  if (!again || again->track != lap->track || again->vehicle != lap->vehicle ||
      again->frames.size() != lap->frames.size())
    std::abort();
  return 0;
}
