#include "engine/prefs/store_recovery.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

constexpr int kMaxSuffix = 10000;

// Renames without replacing an existing target. Where the file system does
// not support that, falls back to a check then a plain rename (a race with
// another process then could only replace an older moved-aside copy of a
// store file, never the live one).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::optional<MovedAside> MoveStoreAside(const std::filesystem::path& file, std::string& error) {
  const std::string base = file.string();
  for (int n = 1; n <= kMaxSuffix; ++n) {
    const std::string target = base + ".corrupt-" + std::to_string(n);
    // A suffix whose companions are taken is skipped too, so the three files
    // always share one number.
    if (Exists(target + "-wal") || Exists(target + "-shm")) continue;
    const int rc = RenameNoReplace(file, target);
    if (rc == EEXIST || rc == ENOTEMPTY) continue;
    if (rc != 0) {
      error = std::strerror(rc);
      return std::nullopt;
    }
    for (const char* companion : {"-wal", "-shm"}) {
      if (Exists(base + companion)) RenameNoReplace(base + companion, target + companion);
    }
    return MovedAside{target};
  }
  error = "no free name to move it to";
  return std::nullopt;
}

}  // namespace engine
