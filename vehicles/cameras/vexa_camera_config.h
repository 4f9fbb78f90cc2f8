#pragma once
// How far behind and how high the chase camera films a vehicle. On a
// vehicle's root; with `automatic` the values are measured from the
// vehicle's size each time the component is enabled: the largest half-extent
// E of the bounds of all its mesh renderers (the vehicle turned to the
// identity rotation for the measurement, then turned back) gives
// `distance` = 2.75 × E and `height` = max(0.6 × E, 1). A vehicle without
// mesh renderers keeps the values it has. A camera that targets the vehicle
// takes them as its TPSDistance and TPSHeight.
#include "engine/scene/behaviour.h"

class Vexa_CameraConfig final : public engine::Behaviour {
  ENGINE_COMPONENT(Vexa_CameraConfig)
 public:
  bool automatic = true;
  float distance = 10.0f;  // m
  float height = 5.0f;     // m

  // Measures now (what OnEnable does when `automatic`).
  void Measure();
  void OnEnable() override;
};
