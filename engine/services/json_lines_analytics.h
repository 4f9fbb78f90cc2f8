#pragma once
// Appends each event as one JSON object on one line:
//   {"event":"level_started_1","params":{"level_started_1":"started"},"time":"2024-05-01T12:34:56.789Z"}
// and each user property as
//   {"user_property":"name","value":"...","time":"..."}
// Time is UTC, ISO 8601 with milliseconds. Texts that are not valid UTF-8 are
// written with U+FFFD in place of the bad bytes, so every line parses.
// When the file would pass maxBytes it is renamed to "<file>.1" (replacing an
// older one) and a new file is started. A file that cannot be written drops
// events with one warning until writing works again; the game goes on.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/services/analytics_service.h"

namespace engine {

class JsonLinesAnalytics final : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr std::uintmax_t kDefaultMaxBytes = 8u << 20;

  // analytics.jsonl in the data directory.
  JsonLinesAnalytics();
  explicit JsonLinesAnalytics(std::filesystem::path file,
                              std::uintmax_t maxBytes = kDefaultMaxBytes);
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  const std::filesystem::path& path() const { return file_; }

 protected:
  void Record(const AnalyticsEvent& event) override;
  void RecordUserProperty(std::string_view name, std::string_view property,
                          std::chrono::system_clock::time_point time) override;

 private:
  void Append(std::string line);
  bool EnsureOpen();
  void Close();

  std::filesystem::path file_;
  std::uintmax_t maxBytes_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  bool failing_ = false;
};

}  // namespace engine
