/*
 * Turns 16-bit PCM WAVE bytes into clips and back. Load checks the file size, reads the bytes and
 * passes them to Parse, which walks the chunks until it meets the samples; a rejected file comes
 * back through Fail as a null clip with a message. Save goes the other way, building the whole
 * file in memory with Encode before writing it. Numbers are assembled byte by byte in
 * little-endian order, so the host's byte order does not matter.
 */
#include "engine/audio/wav_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

// The caller must have checked that four bytes exist at this offset. Going through uint8_t first
// stops bytes of 0x80 and above from sign-extending where char is signed.
uint32_t ReadU32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t ReadU16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

WavResult Fail(std::string_view where, const std::string& what) {
  return WavResult{nullptr, std::string(where) + ": " + what};
}

}  // namespace

WavResult WavFile::Parse(std::string_view b, std::string clipName, std::string_view where) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    return Fail(where, "not a RIFF/WAVE file");
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  size_t at = 12;
  // Also ends the walk when the padding step below has moved past the end.
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const uint32_t size = ReadU32(b, at + 4);
    const size_t body = at + 8;
    // Comparing with what is left, rather than adding size to body, cannot overflow; the loop
    // condition guarantees that body is at most b.size().
    if (size > b.size() - body)
      return Fail(where, "chunk '" + std::string(id) + "' at byte " + std::to_string(at) +
                             " runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16) return Fail(where, "format chunk too short");
      format = ReadU16(b, body);
      channels = ReadU16(b, body + 2);
      rate = ReadU32(b, body + 4);
      bits = ReadU16(b, body + 14);
      // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
      if (format == 0xFFFE && size >= 26) format = ReadU16(b, body + 24);
      haveFormat = true;
    } else if (id == "data") {
      // Samples are decoded as soon as they are met, so the format has to be known by then.
      if (!haveFormat) return Fail(where, "data chunk before the format chunk");
      if (format != 1 || bits != 16)
        return Fail(where, "only 16-bit PCM is supported (format " + std::to_string(format) + ", " +
                               std::to_string(bits) + " bits)");
      if (channels != 1 && channels != 2)
        return Fail(where,
                    "only mono or stereo is supported (" + std::to_string(channels) + " channels)");
      if (rate < 1000 || rate > 192000)
        return Fail(where, "sample rate " + std::to_string(rate) + " Hz is out of range");
      const size_t frameBytes = 2u * channels;
      // Whole frames only: 10 bytes of stereo make 10 / 4 = 2 frames, so 4 samples, and the last 2
      // bytes are dropped.
      const size_t count = (size / frameBytes) * channels;
      if (count == 0) return Fail(where, "no samples");
      std::vector<int16_t> samples(count);
      for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(ReadU16(b, body + 2 * i));
      if (clipName.empty()) clipName = std::string(where);
      auto clip = AudioClip::Create(std::move(clipName), std::move(samples), static_cast<int>(rate),
                                    channels);
      if (!clip) return Fail(where, "clip refused");
      return WavResult{clip, {}};
    }
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  return Fail(where, haveFormat ? "no data chunk" : "no format chunk");
}

WavResult WavFile::Load(const std::string& path, std::string clipName) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Fail(path, "cannot be read (" + ec.message() + ")");
  if (size > kMaxFileBytes)
    return Fail(path, "file of " + std::to_string(size) + " bytes is larger than the limit");
  auto bytes = Resources::ReadFile(path);
  if (!bytes) return Fail(path, "cannot be read");
  return Parse(*bytes, std::move(clipName), path);
}

std::string WavFile::Encode(const AudioClip& clip) {
  const auto& data = clip.data();
  const uint32_t dataBytes = static_cast<uint32_t>(data.size() * 2);
  const uint16_t channels = static_cast<uint16_t>(clip.channels());
  const uint32_t rate = static_cast<uint32_t>(clip.frequency());
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36. Samples are two bytes each, so no padding byte is needed.
  PutU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, channels);
  PutU32(out, rate);
  PutU32(out, rate * channels * 2);
  PutU16(out, static_cast<uint16_t>(channels * 2));
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);
  for (int16_t s : data) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

bool WavFile::Save(const AudioClip& clip, const std::string& path) {
  const std::string bytes = Encode(clip);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, which flushes, so a failed open, write or flush shows up here.
  if (!out) {
    Log::Error("could not write the sound file " + path);
    return false;
  }
  return true;
}

}  // namespace engine
