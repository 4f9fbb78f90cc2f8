#pragma once
// Read-only game content from the content folder: text resources by name
// (content/resources/<name>.txt) and file paths inside content/. Names are
// plain names: separators and ".." are refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  // The content folder: $RACER_CONTENT_DIR, else the one the build knows.
  static const std::string& ContentDirectory();
  static void SetContentDirectory(std::string path);

  // The text of content/resources/<name>.txt; nothing (and an error logged)
  // when the name is not a plain name or the file is absent.
  static std::optional<std::string> LoadText(std::string_view name);
  // The lines of a text resource, without line ends; empty lines dropped.
  static std::vector<std::string> LoadLines(std::string_view name);
  // The same, but nothing when the resource is absent, and no log line:
  // for callers that report a missing resource in their own words.
  static std::optional<std::vector<std::string>> FindLines(std::string_view name);
  // The text of a file under content/ (see ContentPath); nothing when the
  // path is refused or the file is absent.
  static std::optional<std::string> ReadContentFile(std::string_view relativePath);
  // Full path of a file under content/ (relative path with plain segments).
  static std::optional<std::string> ContentPath(std::string_view relativePath);
  static std::optional<std::string> ReadFile(const std::string& path);
};

}  // namespace engine
