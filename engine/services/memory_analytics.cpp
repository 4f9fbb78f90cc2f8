/*
 * Stores events in arrival order and keeps one value per user property, the last one set, without
 * its time.
 */
#include "engine/services/memory_analytics.h"

#include <algorithm>

namespace engine {

int MemoryAnalytics::Count(std::string_view name) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                        [&](const AnalyticsEvent& e) { return e.name == name; }));
}

void MemoryAnalytics::Clear() {
  events_.clear();
  userProperties_.clear();
}

void MemoryAnalytics::Record(const AnalyticsEvent& event) {
  // Makes room before the push, so the queue never exceeds kMaxEvents; Count sees only the events
  // still held.
  if (events_.size() >= kMaxEvents) events_.pop_front();
  events_.push_back(event);
}

void MemoryAnalytics::RecordUserProperty(std::string_view name, std::string_view property,
                                         std::chrono::system_clock::time_point) {
  userProperties_.insert_or_assign(std::string(name), std::string(property));
}

}  // namespace engine
