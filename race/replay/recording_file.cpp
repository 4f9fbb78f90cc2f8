/*
 * Packs a payload into a checked container, writes it so that the old file survives a failure, and
 * reads it back field by field. Writer appends raw little-endian values to a buffer, which Pack
 * wraps with header and checksum. On the way back ReadWhole fetches the bytes, Unpack verifies the
 * container, and Reader takes the fields in the order they were written. Reader's failures stick,
 * so a caller may read several fields and test ok() once.
 */
#include "race/replay/recording_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

// Values are copied as they lie in memory, with no byte swapping, so a big-endian build would read
// and write a different format.
static_assert(std::endian::native == std::endian::little,
              "recording files are written in the machine's little-endian order");

namespace recording_file {

namespace {
constexpr size_t kTagBytes = 8;
// Tag, 4-byte version and 8-byte length make 20 bytes. With the checksum, the smallest valid file
// has 28.
constexpr size_t kHeaderBytes = kTagBytes + 4 + 8;
constexpr size_t kChecksumBytes = 8;

// Copied with memcpy because a field in a byte buffer need not be aligned for its type.
uint32_t ReadU32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint64_t ReadU64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// A single write may take just part of the bytes, so the loop goes on from `done`. An interrupted
// call is repeated; any other error, or no progress, fails.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

uint64_t Checksum(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  // The unsigned type keeps bytes above 127 from being sign-extended. The XOR comes before the
  // multiplication, as FNV-1a requires, and the product wraps modulo 2^64. A change here would
  // make existing files fail their check.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Pack(std::string_view tag, uint32_t version, std::string_view payload) {
  Writer w;
  std::string& out = w.bytes();
  out.append(tag.substr(0, kTagBytes));
  // Cuts or pads to exactly 8 bytes, since the fields after the tag are read at fixed offsets.
  out.resize(kTagBytes, ' ');
  w.U32(version);
  w.U64(payload.size());
  out.append(payload);
  // Computed before its own bytes are appended, so it covers header and payload. A payload of 100
  // bytes gives 20 + 100 + 8 = 128.
  w.U64(Checksum(out));
  // `out` is a reference, so without the move the whole buffer would be copied.
  return std::move(out);
}

std::optional<std::string> Unpack(std::string_view bytes, std::string_view tag, uint32_t version,
                                  std::string_view kind, std::string& error) {
  // The caller's tag is not padded here, so it must have its full 8 characters to match.
  if (bytes.size() < kTagBytes || bytes.substr(0, kTagBytes) != tag.substr(0, kTagBytes)) {
    error = "not a " + std::string(kind) + " file";
    return std::nullopt;
  }
  if (bytes.size() < kHeaderBytes + kChecksumBytes) {
    error = "truncated";
    return std::nullopt;
  }
  // Checked before length and checksum, so a file of another version is reported as that and not
  // as damaged.
  const uint32_t fileVersion = ReadU32(bytes.data() + kTagBytes);
  if (fileVersion != version) {
    error = "format version " + std::to_string(fileVersion) + ", this game reads " +
            std::to_string(version);
    return std::nullopt;
  }
  const uint64_t length = ReadU64(bytes.data() + kTagBytes + 4);
  // Cannot wrap below zero, because shorter files were turned away above.
  const size_t room = bytes.size() - kHeaderBytes - kChecksumBytes;
  // In a file of 128 bytes the room is 100: a stored length of 120 means truncated, and 80 means
  // trailing bytes.
  if (length != room) {
    error = length > room ? "truncated" : "trailing bytes after the recording";
    return std::nullopt;
  }
  const std::string_view covered = bytes.substr(0, kHeaderBytes + room);
  if (Checksum(covered) != ReadU64(bytes.data() + covered.size())) {
    error = "checksum mismatch (the file is damaged)";
    return std::nullopt;
  }
  return std::string(bytes.substr(kHeaderBytes, room));
}

bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                     std::string& error) {
  // Placed in the target's own folder, because rename is atomic only within one file system. The
  // process id keeps two running games from sharing a temporary file.
  const std::filesystem::path temp = path.string() + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  // The contents must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Saved at once, as close may overwrite errno before the message is built.
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    error = "cannot write " + temp.string() + ": " + std::strerror(savedErrno);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path.string() + ": " + std::strerror(errno);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return false;
  }
  // The rename itself is made durable with the folder.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // Failure here is not reported: the new file is already in place under its name.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path, std::string& error,
                                     size_t maxBytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path.string() + ": " + ec.message();
    return std::nullopt;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > maxBytes) {
    error = path.string() + " is too large for a recording";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  // A read that ends early also fails, so a file that shrank after its size was taken is not
  // returned in part.
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  return bytes;
}

void Writer::U32(uint32_t v) { out_.append(reinterpret_cast<const char*>(&v), 4); }
void Writer::U64(uint64_t v) { out_.append(reinterpret_cast<const char*>(&v), 8); }
void Writer::F32(float v) { out_.append(reinterpret_cast<const char*>(&v), 4); }
// The length in bytes comes first and no terminator follows.
void Writer::Text(std::string_view s) {
  U32(static_cast<uint32_t>(s.size()));
  out_.append(s);
}
// The struct's memory is the file format, so a change to the fields of VehicleState or their order
// needs a new format version.
void Writer::State(const VehicleState& s) {
  out_.append(reinterpret_cast<const char*>(&s), sizeof s);
}

// On failure the target is zeroed, which lets the callers return their uninitialised variable as
// 0. Once failed, later reads fail too, even if enough bytes are left.
bool Reader::Take(void* into, size_t n) {
  if (!ok_ || left() < n) {
    ok_ = false;
    std::memset(into, 0, n);
    return false;
  }
  std::memcpy(into, in_.data() + at_, n);
  at_ += n;
  return true;
}

uint32_t Reader::U32() {
  uint32_t v;
  Take(&v, 4);
  return v;
}
uint64_t Reader::U64() {
  uint64_t v;
  Take(&v, 8);
  return v;
}
float Reader::F32() {
  float v;
  Take(&v, 4);
  return v;
}
std::string Reader::Text(size_t maxLength) {
  const uint32_t n = U32();
  // The length comes from the file, so it is checked against both limits before anything is
  // allocated. With the default limit, 300 is refused even if 300 bytes follow.
  if (!ok_ || n > maxLength || n > left()) {
    ok_ = false;
    return {};
  }
  std::string s(in_.substr(at_, n));
  at_ += n;
  return s;
}

bool Reader::State(VehicleState& s) {
  // Read into plain floats first, so a value out of range is refused before it reaches `s`.
  float f[kVehicleStateFloats];
  if (!Take(f, sizeof f)) return false;
  for (float v : f)
    if (!std::isfinite(v) || std::fabs(v) > 1e7f) {
      ok_ = false;
      return false;
    }
  std::memcpy(&s, f, sizeof f);
  const float len2 = s.Rotation.w * s.Rotation.w + s.Rotation.x * s.Rotation.x +
                     s.Rotation.y * s.Rotation.y + s.Rotation.z * s.Rotation.z;
  // This is the squared length, so the rotation's length may lie between about 0.95 and 1.05. That
  // allows for rounding but refuses an all-zero rotation.
  if (len2 < 0.9f || len2 > 1.1f) {
    ok_ = false;
    return false;
  }
  return true;
}

}  // namespace recording_file
