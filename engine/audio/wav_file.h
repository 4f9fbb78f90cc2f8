#pragma once
// Reading and writing clips as RIFF/WAVE files: 16-bit PCM, mono or stereo.
// Reading checks every size field against the bytes present, so a damaged
// or hostile file gives an error naming what is wrong and where, never a
// crash or an over-read.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

struct WavResult {
  ClipPtr clip;       // set on success
  std::string error;  // "<path>: <what>" on failure
  explicit operator bool() const { return clip != nullptr; }
};

class WavFile {
 public:
  // Files larger than this are refused before they are read.
  static constexpr uintmax_t kMaxFileBytes = 64u << 20;

  static WavResult Load(const std::string& path, std::string clipName = "");
  // Parses a whole file held in memory; `where` names it in errors.
  static WavResult Parse(std::string_view bytes, std::string clipName, std::string_view where);
  // Writes the clip; false (and an error logged) when the file cannot be written.
  static bool Save(const AudioClip& clip, const std::string& path);
  static std::string Encode(const AudioClip& clip);
};

}  // namespace engine
