#pragma once
// Brake zones: trigger volumes placed on the track before slow corners. An
// opponent driver inside one holds its speed near `targetSpeed` (gas fades
// out towards it, the brake comes in above it; see driving_inputs.h). A
// target of 0 asks the driver to stop.
#include <vector>

#include "engine/scene/behaviour.h"

class Vexa_AIBrakeZone final : public engine::Behaviour {
  ENGINE_COMPONENT(Vexa_AIBrakeZone)
 public:
  float targetSpeed = 50.0f;  // km/h
};

// Groups a track's brake zones; an editing aid with no run-time behaviour.
class Vexa_AIBrakeZonesContainer final : public engine::Behaviour {
  ENGINE_COMPONENT(Vexa_AIBrakeZonesContainer)
 public:
  std::vector<engine::Ref<engine::Transform>> brakeZones;
};
