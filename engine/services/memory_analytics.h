#pragma once
// Keeps events in memory, for tests and as the default service. Holds the
// latest kMaxEvents events, so a long session without a file sink does not
// grow without bound.
#include <deque>
#include <map>
#include <string>

#include "engine/services/analytics_service.h"

namespace engine {

class MemoryAnalytics final : public AnalyticsService {
 public:
  static constexpr std::size_t kMaxEvents = 10000;

  const std::deque<AnalyticsEvent>& events() const { return events_; }
  const std::map<std::string, std::string, std::less<>>& userProperties() const {
    return userProperties_;
  }
  // How many recorded events have this name.
  int Count(std::string_view name) const;
  bool Contains(std::string_view name) const { return Count(name) > 0; }
  void Clear();

 protected:
  void Record(const AnalyticsEvent& event) override;
  void RecordUserProperty(std::string_view name, std::string_view property,
                          std::chrono::system_clock::time_point time) override;

 private:
  std::deque<AnalyticsEvent> events_;
  std::map<std::string, std::string, std::less<>> userProperties_;
};

}  // namespace engine
