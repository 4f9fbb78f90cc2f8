#pragma once
// PlayerCamera: the race kit's chase camera for its own vehicles
// (Car_Controller, Motorbike_Controller), on an object with a camera. It
// follows the object tagged "Player" from behind, at a distance that grows
// with speed, and can look left, right or back; SwitchCameras() steps
// through the vehicle's viewpoints (children carrying a ChildCameraPosition)
// and back to the chase view.
//
// Its commands (switch view, look left / right / back, orbit) come each
// frame from `commandSource`, which the race kit's input manager installs;
// unset, the camera gets none. A target moving backwards faster than 2 m/s
// makes it look back by itself.
//
// Units: metres, degrees, seconds; body speed in m/s.
#include <functional>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/behaviour.h"
#include "vehicles/cameras/child_camera_position.h"

// What the player asks of the race-kit chase camera this frame.
struct KitCameraCommands {
  bool switchCamera = false;  // pressed this frame
  bool lookLeft = false;      // held
  bool lookRight = false;
  bool lookBack = false;
  float orbitX = 0.0f;  // axis values
  float orbitY = 0.0f;
};

class PlayerCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerCamera)
 public:
  KitCameraMode cameraMode = KitCameraMode::Chase;
  engine::Ref<engine::Rigidbody> rigid;
  engine::Ref<engine::Transform> target;
  float distance = 5.0f, height = 1.5f, lookAtHeight = 0.5f;
  float heightDamping = 5.0f, rotationDamping = 2.5f;
  float distanceZoomSpeed = 5.0f, distanceMultiplier = 0.05f;
  bool distanceBasedOnVelocity = true;
  float currentDistance = 0.0f, wantedRotationAngle = 0.0f, wantedHeight = 0.0f;
  float currentRotationAngle = 45.0f, currentHeight = 0.0f;
  engine::Quaternion currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector3 lookAtVector{0.0f}, wantedPosition{0.0f};
  engine::Vector3 velocityDir{0.0f};  // body velocity in the target's axes
  bool lookLeft = false, lookRight = false, lookBack = false;
  float xSpeed = 100.0f, ySpeed = 100.0f;
  float yMinLimit = -20.0f, yMaxLimit = 30.0f, xMinLimit = -60.0f, xMaxLimit = 60.0f;
  float x = 0.0f, y = 0.0f, orbitX = 0.0f, orbitY = 0.0f;
  bool canOrbit = false, allowOrbit = true, autoSnapRotation = true;
  float autoSnapTimer = 0.0f;
  std::vector<engine::Ref<engine::Transform>> fixedCamPosition;
  int index = -1;  // current viewpoint; -1 = chase

  static inline std::function<KitCameraCommands()> commandSource;

  // `index` + 1, then CycleCameraPositions().
  void SwitchCameras();
  // The view of `index`: a viewpoint marked FirstPerson gives FirstPerson,
  // any other Fixed; past the last one the chase view returns (heading taken
  // from the target, index −1) and, during a replay, the camera manager
  // shows the replay camera.
  void CycleCameraPositions();

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Chase(engine::Transform& target);
  void FirstPerson(engine::Transform& viewpoint);
};
