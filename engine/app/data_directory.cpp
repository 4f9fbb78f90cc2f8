/*
 * Finds, creates and guards the folder for the player's files. Path takes the override if one is
 * set and otherwise the default built from the environment, and makes sure the folder exists.
 * Resolve checks a bare file name before joining it to that folder. The override is process-wide
 * state, emptied through the service registered with the engine context.
 */
#include "engine/app/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/url_policy.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"

namespace engine {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path path;
  return path;
}

// An engine context that starts or ends uses the default folder again.
[[maybe_unused]] const bool kOverrideReset =
    EngineContext::RegisterService(&kOverrideReset, [] { Override().clear(); });

// Takes HOME if it is absolute, else the folder in the user database, else an empty path that the
// caller must handle.
std::filesystem::path HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, and then leaves found null. The strings
  // of the entry lie in buffer, so pw_dir must be turned into a path before the function ends.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

std::filesystem::path WithTrailingSeparator(std::filesystem::path path) {
  // A path that already ends in a separator has no file name and stays as it is: "a/b" becomes
  // "a/b/", and "a/b/" is unchanged.
  if (!path.has_filename()) return path;
  return path / "";
}

}  // namespace

std::filesystem::path DataDirectory::DefaultPath() {
  const std::string product(Application::productName());
  // The XDG base directory rules say relative values are to be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') {
    return WithTrailingSeparator(std::filesystem::path(dataHome) / product);
  }
  std::filesystem::path home = HomeDirectory();
  if (home.empty()) {
    std::error_code ec;
    // Without any home the current folder stands in for it, giving .local/share/racer/ below it.
    home = std::filesystem::current_path(ec);
  }
  return WithTrailingSeparator(home / ".local" / "share" / product);
}

std::filesystem::path DataDirectory::Path() {
  const std::filesystem::path path =
      Override().empty() ? DefaultPath() : WithTrailingSeparator(Override());
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return path;
  if (std::filesystem::create_directories(path, ec)) {
    // Only a folder made just now gets its mode set; one that was there keeps its own. Parent
    // folders created on the way are not changed.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
  } else if (!std::filesystem::is_directory(path)) {
    Log::Error("Could not create the data directory " + path.string() + ": " + ec.message());
  }
  return path;
}

void DataDirectory::SetOverride(const std::filesystem::path& path) {
  if (path.empty()) {
    Override().clear();
    return;
  }
  std::error_code ec;
  // Made absolute at once, so a later change of the current folder does not move the data.
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  Override() = ec ? path : absolute.lexically_normal();
}

bool DataDirectory::IsPlainFileName(std::string_view fileName) {
  if (fileName.empty() || fileName == ".") return false;
  // The length 3 is given because the NUL would otherwise end the text and drop out of the search.
  if (fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  // Refuses two dots anywhere, so "a..b" is turned down as well.
  return fileName.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> DataDirectory::Resolve(std::string_view fileName) {
  if (!IsPlainFileName(fileName)) {
    Log::Warning("Refusing data file name \"" + PrintableForLog(fileName) +
                 "\": only a plain file name inside the data directory is allowed");
    return std::nullopt;
  }
  return Path() / std::filesystem::path(std::string(fileName));
}

}  // namespace engine
