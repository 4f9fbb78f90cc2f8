#pragma once
// The game's side of analytics. Start(consent) is called once the player has
// answered the consent screen: with consent, events go to analytics.jsonl in
// the data directory and `isReady` is set; without it the process's
// analytics service drops every event, so nothing is collected or written.
// The race and the menu send through engine::Analytics::Current(), which
// this decides.
#include <string_view>

class AnalyticsEvents {
 public:
  static inline bool isReady = false;

  static void Start(bool consent);
  // Back to no service decided (tests).
  static void Reset();

  // Nothing while not ready.
  static void Event(std::string_view name, std::string_view parameterName,
                    std::string_view parameterValue);
  static void SetUserProperty(std::string_view name, std::string_view property);
};

// Registers the reset of the readiness with the engine context (analytics_events.cpp);
// called from this header so that every program using them registers it.
bool RegisterAnalyticsEventsReset();
[[maybe_unused]] inline const bool kAnalyticsEventsResetRegistered = RegisterAnalyticsEventsReset();
