#pragma once
// The folder that holds the player's files (the preference store, the save
// file, analytics): $XDG_DATA_HOME/racer/ when XDG_DATA_HOME is an absolute
// path, else ~/.local/share/racer/, or the folder given with --data-dir.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class DataDirectory {
 public:
  // The folder, with a trailing separator, created (mode 0700) if absent. A
  // folder that cannot be created is logged; the path is returned anyway.
  static std::filesystem::path Path();
  // The folder Path() uses without an override; not created.
  static std::filesystem::path DefaultPath();

  // Uses path instead of the default (the --data-dir flag); a relative path
  // is taken from the current folder now. An empty path restores the default.
  static void SetOverride(const std::filesystem::path& path);

  // The path of a file directly inside the folder. Names that are empty, "."
  // or "..", or contain '/', '\\', ".." or a NUL byte are refused with a
  // warning (nullopt): a name can never reach outside the folder.
  static std::optional<std::filesystem::path> Resolve(std::string_view fileName);
  static bool IsPlainFileName(std::string_view fileName);
};

}  // namespace engine
