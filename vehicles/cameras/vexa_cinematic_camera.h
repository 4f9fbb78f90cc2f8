#pragma once
// The finish camera (one per scene). Activated when the player wins, it
// stands 10 m ahead of the player's active vehicle and turns to face it
// (spherical interpolation at 3 per second, keeping its own pitch and roll)
// while the vehicle drives on. It also serves the vehicle-following camera's
// CINEMATIC view, which parents the rig to its `pivot`.
//
// A child "Pivot" with a zero local pose is made when `pivot` is unset. A
// Vexa_FOVForCinematicCamera on a child copies its FOV into `targetFOV`
// every frame.
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

class Vexa_CinematicCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(Vexa_CinematicCamera)
 public:
  engine::Ref<engine::GameObject> pivot;
  engine::Vector3 targetPosition{0.0f};
  float targetFOV = 60.0f;
  engine::Ref<engine::Camera> thisCamera;  // scene data
  bool activated = false;

  // `activated` = check; the camera renders exactly when check.
  void Activate(bool check);

  void Awake() override;
  void Update() override;
};

class Vexa_FOVForCinematicCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(Vexa_FOVForCinematicCamera)
 public:
  float FOV = 30.0f;
  void Update() override;
};
