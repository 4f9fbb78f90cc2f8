#include "engine/services/analytics.h"

#include "engine/core/engine_context.h"

namespace engine {
namespace {

std::unique_ptr<AnalyticsService>& Slot() {
  static std::unique_ptr<AnalyticsService> service = std::make_unique<MemoryAnalytics>();
  // A context that starts or ends installs a fresh in-memory service (a
  // file being written is closed).
  static const bool registered = [] {
    EngineContext::RegisterService(&service, [] { service = std::make_unique<MemoryAnalytics>(); });
    return true;
  }();
  (void)registered;
  return service;
}

}  // namespace

AnalyticsService& Analytics::Current() { return *Slot(); }

void Analytics::SetCurrent(std::unique_ptr<AnalyticsService> service) {
  Slot() = service ? std::move(service) : std::make_unique<MemoryAnalytics>();
}

MemoryAnalytics* Analytics::CurrentMemory() { return dynamic_cast<MemoryAnalytics*>(Slot().get()); }

}  // namespace engine
