#pragma once
// Where analytics events go. The game's adapter (shell/) decides whether to
// send at all (consent); a service only records what it is given. No service
// talks to the network.
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct AnalyticsEvent {
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;  // in the order given
  std::chrono::system_clock::time_point time;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  void Event(std::string_view name);
  void Event(std::string_view name, std::string_view parameterName,
             std::string_view parameterValue);
  void SetUserProperty(std::string_view name, std::string_view property);

 protected:
  // Called by the operations above, time-stamped with the system clock.
  virtual void Record(const AnalyticsEvent& event) = 0;
  virtual void RecordUserProperty(std::string_view name, std::string_view property,
                                  std::chrono::system_clock::time_point time) = 0;
};

}  // namespace engine
