#pragma once
// WaypointArrow: turns the 3D arrow (the scene object "WaypointArrow") to
// the player's next path node, about the vertical axis only, easing by
// frame time × `rotateSpeed`; shown from the start of the race until it is
// completed, hidden otherwise. The arrow floats `height` metres over the
// player's car, `ahead` metres in front of it. Lives on the player's car
// (the race screen adds it when the racers are spawned).
#include "engine/scene/behaviour.h"

class Statistics;

class WaypointArrow final : public engine::Behaviour {
  ENGINE_COMPONENT(WaypointArrow)
 public:
  engine::Ref<Statistics> _stats;
  engine::Ref<engine::Transform> waypointArrow;
  float rotateSpeed = 2.0f;
  bool show = true;
  float height = 2.6f;
  float ahead = 1.0f;

  void Start() override;
  void LateUpdate() override;
};
