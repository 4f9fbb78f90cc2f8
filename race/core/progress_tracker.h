#pragma once
// One per racer: how far the racer has come along the route (not wrapped, it
// grows over laps), the race completion in percent, and the tracking point
// that runs ahead of the racer along the route for its Statistics and the
// opponent driver.
//
// Each frame while the scene has a race manager: the smoothed speed, the
// tracking point's pose, the progress point that follows the racer, and the
// completion (100 once finished, frozen once knocked out, else the distance
// over Length × totalLaps, rounded to two decimals half to even).
#include <limits>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "race/core/waypoint_circuit.h"

class Statistics;

class ProgressTracker final : public engine::Behaviour {
  ENGINE_COMPONENT(ProgressTracker)
 public:
  engine::Ref<WaypointCircuit> circuit;  // from the race manager's path container at start
  float lookAheadForTargetOffset = 20.0f;
  float lookAheadForTargetFactor = 0.1f;  // per unit of speed
  float lookAheadForSpeedOffset = 20.0f;
  float lookAheadForSpeedFactor = 0.5f;
  engine::Ref<engine::GameObject> target;  // the tracking point, made at start
  engine::Ref<Statistics> _statistics;
  float progressDistance = 0.0f;
  float raceCompletion = 0.0f;  // percent, two decimals
  engine::Vector3 lastPosition{0.0f};
  float speed = 0.0f;  // smoothed, units per second
  RoutePoint progressPoint;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // x rounded to two decimals, ties to the even hundredth (float).
  static float RoundCompletion(float percent);

 private:
  bool warned_ = false;
  // The distance and route progressPoint was last read for (NaN: none yet).
  float pointDistance_ = std::numeric_limits<float>::quiet_NaN();
  const WaypointCircuit* pointRoute_ = nullptr;
};
