#pragma once
// Where the opponent driver is on its route: the waypoint it drives to, the
// waypoints passed and the laps driven. A waypoint counts as passed once the
// vehicle is closer than the pass radius (measured at the vehicle's own
// height, in its own frame). After the last waypoint an opponent starts over
// at waypoint 0 with one more lap; the player's own vehicle, driven on past
// the finish line, stops at the end of the list for good.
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
