/*
 * Writes analytics events and user properties as JSON lines to a file opened at the first write,
 * not at construction. Both Record methods build an ordered object and hand its text to Append,
 * which alone deals with rollover and failure. The descriptor, the byte count and the failing flag
 * carry over from one line to the next.
 */
#include "engine/services/json_lines_analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"

namespace engine {
namespace {

std::string IsoTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  long long fraction = millis % 1000;
  // Division rounds toward zero, so a time before 1970 needs a borrow: -1 ms gives second 0 and
  // fraction -1, corrected to second -1 and fraction 999, which prints as 23:59:59.999.
  if (fraction < 0) {
    fraction += 1000;
    --seconds;
  }
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
  return text;
}

std::string ToLine(const nlohmann::ordered_json& object) {
  // An indent of -1 keeps the object on one line, and line breaks inside texts are escaped, so the
  // added newline is the only raw one.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::filesystem::path DefaultFile() {
  return DataDirectory::Path() / JsonLinesAnalytics::kFileName;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics() : JsonLinesAnalytics(DefaultFile()) {}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

JsonLinesAnalytics::~JsonLinesAnalytics() { Close(); }

void JsonLinesAnalytics::Record(const AnalyticsEvent& event) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // A name given twice keeps its first position and takes the last value.
  for (const auto& [name, value] : event.params) params[name] = value;
  nlohmann::ordered_json line;
  line["event"] = event.name;
  line["params"] = std::move(params);
  line["time"] = IsoTime(event.time);
  Append(ToLine(line));
}

void JsonLinesAnalytics::RecordUserProperty(std::string_view name, std::string_view property,
                                            std::chrono::system_clock::time_point time) {
  nlohmann::ordered_json line;
  line["user_property"] = std::string(name);
  line["value"] = std::string(property);
  line["time"] = IsoTime(time);
  Append(ToLine(line));
}

void JsonLinesAnalytics::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool JsonLinesAnalytics::EnsureOpen() {
  if (fd_ >= 0) return true;
  fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return false;
  struct stat info {};
  // A file left by an earlier run counts with its present size toward the limit.
  size_ = ::fstat(fd_, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
  return true;
}

void JsonLinesAnalytics::Append(std::string line) {
  // With a limit of 100 and 90 bytes in the file, a 10-byte line still fits, while 11 bytes cause
  // the rename. The size_ > 0 test lets a line longer than the limit into an empty file.
  if (EnsureOpen() && size_ > 0 && size_ + line.size() > maxBytes_) {
    Close();
    std::error_code ec;
    std::filesystem::rename(file_, file_.string() + ".1", ec);
  }
  bool written = EnsureOpen();
  int error = written ? 0 : errno;
  // One write per line: with O_APPEND a line lands whole at the end.
  std::size_t done = 0;
  while (written && done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      written = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (written) {
    size_ += line.size();
    failing_ = false;
    return;
  }
  if (!failing_) {
    Log::Warning("Could not write analytics to " + file_.string() + ": " + std::strerror(error) +
                 "; events are dropped");
  }
  failing_ = true;
  // Closing makes the next line try to open the file afresh.
  Close();
}

}  // namespace engine
