/*
 * Builds paths below one process-wide content folder and reads whole files from there. Names and
 * relative paths go through PlainSegment before they are joined to the folder, while ReadFile
 * opens whatever path it is given. LoadText and LoadLines log a refusal or a missing file, whereas
 * FindLines stays silent and leaves the report to its caller.
 */
#include "engine/resources/resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {
std::string& ContentDir() {
  // Worked out once, on the first call, so later changes to the environment variable have no
  // effect. A variable that is set but empty counts as unset.
  static std::string dir = [] {
    if (const char* env = std::getenv("RACER_CONTENT_DIR"); env && *env) return std::string(env);
#ifdef RACER_CONTENT_DIR
    return std::string(RACER_CONTENT_DIR);
#else
    return std::string("content");
#endif
  }();
  return dir;
}

// Refusing empty segments also rules out "/a", "a//b" and "a/" in ContentPath.
bool PlainSegment(std::string_view s) {
  return !s.empty() && s != "." && s != ".." && s.find('\\') == std::string_view::npos &&
         s.find('/') == std::string_view::npos;
}
}  // namespace

const std::string& Resources::ContentDirectory() { return ContentDir(); }
void Resources::SetContentDirectory(std::string path) { ContentDir() = std::move(path); }

std::optional<std::string> Resources::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file gives an empty string, not nullopt, because only a failed open counts as
  // missing.
  ss << in.rdbuf();
  return ss.str();
}

std::optional<std::string> Resources::ContentPath(std::string_view relativePath) {
  std::string_view rest = relativePath;
  while (true) {
    const size_t slash = rest.find('/');
    // Without a further slash, substr(0, npos) takes the whole rest, so the last segment is
    // checked before the loop ends. For "cars/../x", "cars" passes and ".." is refused.
    if (!PlainSegment(rest.substr(0, slash))) {
      Log::Error("content path refused: '" + std::string(relativePath) + "'");
      return std::nullopt;
    }
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return ContentDir() + "/" + std::string(relativePath);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  if (!PlainSegment(name)) {
    Log::Error("text resource name refused: '" + std::string(name) + "'");
    return std::nullopt;
  }
  const std::string path = ContentDir() + "/resources/" + std::string(name) + ".txt";
  auto text = ReadFile(path);
  if (!text) Log::Error("text resource '" + std::string(name) + "' not found at " + path);
  return text;
}

namespace {
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Files are read in binary, so Windows line ends leave a '\r' here. "a\r\n\r\nb" gives "a" and
    // "b"; indexes in the result therefore need not match line numbers in the file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}
}  // namespace

std::vector<std::string> Resources::LoadLines(std::string_view name) {
  auto text = LoadText(name);
  // An absent resource and an empty one both give an empty list; FindLines tells them apart.
  return text ? SplitLines(*text) : std::vector<std::string>{};
}

std::optional<std::vector<std::string>> Resources::FindLines(std::string_view name) {
  if (!PlainSegment(name)) return std::nullopt;
  auto text = ReadFile(ContentDir() + "/resources/" + std::string(name) + ".txt");
  if (!text) return std::nullopt;
  return SplitLines(*text);
}

std::optional<std::string> Resources::ReadContentFile(std::string_view relativePath) {
  auto path = ContentPath(relativePath);
  return path ? ReadFile(*path) : std::nullopt;
}

}  // namespace engine
