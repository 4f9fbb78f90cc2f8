#include "shell/services/analytics_events.h"

#include <memory>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/services/analytics.h"
#include "engine/services/json_lines_analytics.h"
#include "shell/services/push_notifications.h"

// An engine context that starts or ends waits for the service to be ready
// again (the engine puts a fresh in-memory service in place).
bool RegisterAnalyticsEventsReset() {
  return engine::EngineContext::RegisterService(&AnalyticsEvents::isReady,
                                                [] { AnalyticsEvents::isReady = false; });
}

namespace {
// What the game talks to without consent: every event is dropped.
class NoConsentAnalytics final : public engine::AnalyticsService {
 protected:
  void Record(const engine::AnalyticsEvent&) override {}
  void RecordUserProperty(std::string_view, std::string_view,
                          std::chrono::system_clock::time_point) override {}
};
}  // namespace

void AnalyticsEvents::Start(bool consent) {
  if (consent) {
    engine::Analytics::SetCurrent(std::make_unique<engine::JsonLinesAnalytics>());
    isReady = true;
    PushNotifications::Init();
  } else {
    engine::Analytics::SetCurrent(std::make_unique<NoConsentAnalytics>());
    isReady = false;
    engine::Log::Info("Analytics off: no consent");
  }
}

void AnalyticsEvents::Reset() {
  engine::Analytics::SetCurrent(nullptr);
  isReady = false;
  PushNotifications::Reset();
}

void AnalyticsEvents::Event(std::string_view name, std::string_view parameterName,
                            std::string_view parameterValue) {
  if (isReady) engine::Analytics::Current().Event(name, parameterName, parameterValue);
}

void AnalyticsEvents::SetUserProperty(std::string_view name, std::string_view property) {
  if (isReady) engine::Analytics::Current().SetUserProperty(name, property);
}
