/*
 * Holds the one service pointer in a function-local static, built on first use and kept non-null,
 * so that Current can dereference it without a check.
 */
#include "engine/services/analytics.h"

namespace engine {
namespace {

std::unique_ptr<AnalyticsService>& Slot() {
  static std::unique_ptr<AnalyticsService> service = std::make_unique<MemoryAnalytics>();
  return service;
}

}  // namespace

AnalyticsService& Analytics::Current() { return *Slot(); }

void Analytics::SetCurrent(std::unique_ptr<AnalyticsService> service) {
  Slot() = service ? std::move(service) : std::make_unique<MemoryAnalytics>();
}

MemoryAnalytics* Analytics::CurrentMemory() { return dynamic_cast<MemoryAnalytics*>(Slot().get()); }

}  // namespace engine
