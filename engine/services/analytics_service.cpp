/*
 * Turns the public calls into the two virtual hooks, copying an event's texts into owned strings
 * and stamping the time here, so that a subclass gets a complete record and need not read a clock.
 */
#include "engine/services/analytics_service.h"

namespace engine {

void AnalyticsService::Event(std::string_view name) {
  Record(AnalyticsEvent{std::string(name), {}, std::chrono::system_clock::now()});
}

void AnalyticsService::Event(std::string_view name, std::string_view parameterName,
                             std::string_view parameterValue) {
  Record(AnalyticsEvent{std::string(name),
                        {{std::string(parameterName), std::string(parameterValue)}},
                        std::chrono::system_clock::now()});
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view property) {
  RecordUserProperty(name, property, std::chrono::system_clock::now());
}

}  // namespace engine
