#pragma once
// The process's current analytics service. A MemoryAnalytics until the game
// sets another (the shell installs a JsonLinesAnalytics at start-up).
// Main thread only; do not keep the reference across SetCurrent.
#include <memory>

#include "engine/services/analytics_service.h"
#include "engine/services/memory_analytics.h"

namespace engine {

class Analytics {
 public:
  static AnalyticsService& Current();
  // Takes ownership; nullptr installs a fresh MemoryAnalytics.
  static void SetCurrent(std::unique_ptr<AnalyticsService> service);
  // The current service when it is a MemoryAnalytics, else nullptr.
  static MemoryAnalytics* CurrentMemory();
};

}  // namespace engine
