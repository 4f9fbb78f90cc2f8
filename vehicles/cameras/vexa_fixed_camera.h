#pragma once
// A roadside camera for the vehicle-following camera's FIXED view (one per
// scene, optional). While tracking, late in each frame, it looks at a point
// ahead of the player's vehicle (vehicle forward × speed × 0.05), smoothed
// at 5 per second, drifts back against the vehicle's travel, and sets the
// active vehicle camera's field of view by its distance. Once the vehicle is
// farther than `maxDistance`, it jumps to a new place ahead of the vehicle
// (ChangePosition). It needs the player's active vehicle and the active
// vehicle camera (Vexa_CarControllerV3::activePlayerVehicle,
// Vexa_Camera::activePlayerCamera); without either it does nothing.
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

class Vexa_FixedCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(Vexa_FixedCamera)
 public:
  engine::Vector3 targetPosition{0.0f};
  engine::Vector3 smoothedPosition{0.0f};
  float maxDistance = 50.0f;  // m
  float distance = 0.0f;      // m, to the vehicle, this frame
  float minimumFOV = 20.0f;
  float maximumFOV = 60.0f;
  bool canTrackNow = false;

  // A new place ahead of the vehicle: a ray along the vehicle's forward
  // turned by a random −15..15°, `maxDistance` long; at its first hit (not
  // the vehicle, not a trigger) the camera stands there, looks at the
  // vehicle raised by clamp(a, 0.5, 5) and steps 5 m forward; without a hit
  // it stands 0.9 × maxDistance along that direction from the vehicle,
  // raised by clamp(a, 0, 5). Only while tracking.
  void ChangePosition();
  void LateUpdate() override;
};
