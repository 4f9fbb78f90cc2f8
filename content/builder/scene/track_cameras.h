#pragma once
// Sets up the race cameras of a track when its scene starts (the camera
// rigs wake as they are made, so they are made in a running scene): the
// vehicle-following rig, countdown, replay and finish cameras with their
// CameraManager, the starting-grid camera at `gridCameraPosition` looking
// at `gridCameraTarget`, and the map camera straight above `mapCentre`
// covering `mapHalfSize` metres. When the spawned player drives a race-kit
// vehicle, the player's camera follows it with the kit's chase camera
// (PlayerCamera) instead of the vehicle rig.
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

namespace content {

class TrackCameras final : public engine::Behaviour {
  ENGINE_COMPONENT(TrackCameras)
 public:
  engine::Vector3 gridCameraPosition{0.0f, 5.0f, 14.0f};
  engine::Vector3 gridCameraTarget{0.0f};
  engine::Vector3 mapCentre{0.0f};
  float mapHalfSize = 200.0f;

  void Awake() override;

 private:
  void FollowKitPlayer();
  engine::Ref<engine::Camera> playerCamera_;
  engine::Ref<engine::Behaviour> playerRig_;
};

}  // namespace content
