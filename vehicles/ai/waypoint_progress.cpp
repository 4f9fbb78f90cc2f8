/*
 * Advances a route position by at most one waypoint per call, so several waypoints inside the
 * radius take several calls.
 */
#include "vehicles/ai/waypoint_progress.h"

bool WaypointProgress::Update(float localDistance, float passRadius, int waypointCount,
                              bool stopAtEnd) {
  // The negated comparison makes a NaN distance pass nothing.
  if (PastEnd(waypointCount) || !(localDistance < passRadius)) return false;
  ++currentWaypoint;
  ++totalWaypointPassed;
  if (PastEnd(waypointCount) && !stopAtEnd) {
    currentWaypoint = 0;
    ++lap;
  }
  return true;
}
