#pragma once
// The race markers of a track as plain poses and boxes, placed from the
// layout (the scene assembly turns them into objects):
// - path nodes every 10 to 20 m in driving order, the first half a spacing
//   after the start/finish line and the last half a spacing before it;
// - the starting grid behind the line: two staggered columns, pole first,
//   facing along the road;
// - time checkpoints and speed traps, trigger boxes across the road;
// - the finish line, a trigger box across the road at arc length 0;
// - brake zones from the braking point into tight corners, their target
//   speed (km/h) from the cornering limit;
// - nitro triggers at the start of long straights;
// - the time-trial start point on the centre line before the line.
#include <string>
#include <vector>

#include "content/builder/track/track_layout.h"
#include "engine/math/quaternion.h"

namespace content {

struct MarkerPose {
  engine::Vector3 position{0.0f};
  engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float s = 0.0f;  // arc length along the lap
};

// A box whose local x runs across the road, y up the road's normal and z
// along the direction of travel.
struct TriggerBox {
  engine::Vector3 center{0.0f};
  engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector3 size{1.0f};
  float s = 0.0f;
};

struct TimeCheckpointMarker {
  TriggerBox box;
  float timeToAdd = 15.0f;  // seconds for the section to the next checkpoint
};

struct BrakeZoneMarker {
  TriggerBox box;
  float targetSpeed = 50.0f;  // km/h
  float startS = 0.0f, endS = 0.0f;
  float cornerRadius = 0.0f;  // metres, at the tightest point
};

struct TrackMarkers {
  float nodeSpacing = 15.0f;
  std::vector<MarkerPose> pathNodes;
  std::vector<MarkerPose> grid;
  std::vector<TimeCheckpointMarker> timeCheckpoints;
  std::vector<TriggerBox> speedTraps;
  TriggerBox finishLine;
  std::vector<BrakeZoneMarker> brakeZones;
  std::vector<TriggerBox> nitroTriggers;
  MarkerPose timeTrialStart;
  // Seconds on each racer's clock at the start of a checkpoint race.
  float initialCheckpointTime = 10.0f;
};

// Corners slower than this (km/h) get a brake zone.
inline constexpr float kBrakeZoneBelowKmh = 150.0f;
// A zone holds on through its corner until the speed there rises 5% above
// the slowest met, up to this far (m): a driver let off the brakes in the
// middle of a long corner speeds up and runs wide into the barrier.
inline constexpr float kBrakeZoneHoldMax = 250.0f;
// A braking stretch goes on over a pause in the braking up to this long (m).
inline constexpr float kBrakingPause = 30.0f;
// Straights at least this long get a nitro trigger.
inline constexpr float kNitroStraight = 200.0f;
// Height of grid positions and the time-trial start above the road.
inline constexpr float kSpawnHeight = 0.5f;

TrackMarkers PlaceMarkers(const TrackLayout& layout);

}  // namespace content
