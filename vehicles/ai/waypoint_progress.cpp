/*
 * Moves a driver's route index on by at most one waypoint per call, and picks the index for a
 * driver joining mid-route.
 */
#include "vehicles/ai/waypoint_progress.h"

bool WaypointProgress::Update(float localDistance, float passRadius, int waypointCount,
                              bool stopAtEnd) {
  // Written as a negated less-than so that a NaN distance, like one equal to the radius, passes
  // nothing.
  if (PastEnd(waypointCount) || !(localDistance < passRadius)) return false;
  ++currentWaypoint;
  ++totalWaypointPassed;
  if (PastEnd(waypointCount) && !stopAtEnd) {
    currentWaypoint = 0;
    ++lap;
  }
  return true;
}

int WaypointAhead(const std::vector<engine::Vector3>& waypoints, const engine::Vector3& position) {
  const size_t n = waypoints.size();
  if (n == 0) return 0;
  auto ground = [](const engine::Vector3& v) { return engine::Vector3(v.x, 0.0f, v.z); };
  size_t nearest = 0;
  float best = -1.0f;
  for (size_t i = 0; i < n; ++i) {
    const engine::Vector3 d = ground(waypoints[i] - position);
    const float dist = glm::dot(d, d);
    if (best < 0.0f || dist < best) {
      best = dist;
      nearest = i;
    }
  }
  if (n == 1) return 0;
  const size_t next = (nearest + 1) % n;
  const engine::Vector3 along = ground(waypoints[next] - waypoints[nearest]);
  // With waypoints at x = 0 and 10, a vehicle at x = 3 gives 30 and heads for the second; at x =
  // -3 it gives -30 and keeps the first.
  const bool past = glm::dot(ground(position - waypoints[nearest]), along) > 0.0f;
  return static_cast<int>(past ? next : nearest);
}
