#pragma once
// Where the opponent driver is on its route: the waypoint it drives to, the
// waypoints passed and the laps driven. A waypoint counts as passed once the
// vehicle is closer than the pass radius (measured at the vehicle's own
// height, in its own frame). After the last waypoint an opponent starts over
// at waypoint 0 with one more lap; the player's own vehicle, driven on past
// the finish line, stops at the end of the list for good.
#include <vector>

#include "engine/math/vector.h"

struct WaypointProgress {
  int currentWaypoint = 0;
  int lap = 0;
  int totalWaypointPassed = 0;

  // True once the index has run past the last of `waypointCount` waypoints.
  bool PastEnd(int waypointCount) const { return currentWaypoint >= waypointCount; }

  // Counts the current waypoint as passed when `localDistance` (m) is below
  // `passRadius`. `stopAtEnd`: the index stays past the end instead of
  // wrapping. Returns true when a waypoint was passed.
  bool Update(float localDistance, float passRadius, int waypointCount, bool stopAtEnd);
};

// The waypoint a driver handed a vehicle in the middle of the route drives
// to first: the waypoint nearest `position` (ground distance, x and z), or
// the one after it when the vehicle is already past it along the route (the
// route from the nearest waypoint to its successor points away from the
// vehicle's side). Driving to waypoint 0 instead would send it back round the
// track. 0 for an empty route.
int WaypointAhead(const std::vector<engine::Vector3>& waypoints, const engine::Vector3& position);
