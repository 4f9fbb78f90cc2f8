#pragma once
// The container of the game's recording files (best-lap ghosts, race
// replays): an 8-byte kind tag, a format version, the payload's length, the
// payload and a 64-bit checksum of everything before it. A file is written
// whole or not at all: a temporary file beside it, flushed to the disk, then
// renamed over the old one. Reading checks the tag, the version, the length
// against the file's size and the checksum before any payload byte is used.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "race/replay/vehicle_state.h"

namespace recording_file {

// FNV-1a, 64 bits.
uint64_t Checksum(std::string_view bytes);

// Tag (exactly 8 characters), version, payload → the file's bytes.
std::string Pack(std::string_view tag, uint32_t version, std::string_view payload);
// The payload of a file's bytes, or nothing with `error` saying why ("not
// a <kind> file", "format version 3, this game reads 1", "truncated",
// "checksum mismatch").
std::optional<std::string> Unpack(std::string_view bytes, std::string_view tag, uint32_t version,
                                  std::string_view kind, std::string& error);

// Writes `bytes` to `path` atomically. False with `error` set on failure;
// the old file, if any, is then unchanged.
bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);
// The whole file, or nothing with `error` set.
std::optional<std::string> ReadWhole(const std::filesystem::path& path, std::string& error,
                                     size_t maxBytes = size_t{1} << 30);

// Little-endian fields of a payload.
class Writer {
 public:
  void U32(uint32_t v);
  void U64(uint64_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v);
  void Text(std::string_view s);
  void State(const VehicleState& s);
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Reads fields back; every read past the end, or a text longer than the
// bytes left, fails and sticks (ok() false, zeros returned).
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}
  uint32_t U32();
  uint64_t U64();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32();
  std::string Text(size_t maxLength = 256);
  // A frame; fails on a value that is not finite or a rotation far from unit length.
  bool State(VehicleState& s);
  bool ok() const { return ok_; }
  size_t left() const { return in_.size() - at_; }
  bool AtEnd() const { return ok_ && at_ == in_.size(); }

 private:
  bool Take(void* into, size_t n);
  std::string_view in_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace recording_file
