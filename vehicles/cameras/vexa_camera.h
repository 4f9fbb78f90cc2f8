#pragma once
// Vexa_Camera: the camera that follows the player's Vexa_CarControllerV3
// vehicle. Its object is the rig: this object, then `pivot` (the collision
// shake's offset), then the camera (`thisCam`, the first camera among the
// children).
//
// Views (CameraMode): TPS the chase view (default), FPS from the vehicle's
// hood mount, WHEEL from its wheel mount, FIXED from the scene's roadside
// camera, CINEMATIC from the scene's cinematic camera, TOP from above.
// ChangeCamera() steps through the offered views; every change resets the
// rig on the next late update.
//
// Per frame (Update): the camera object is switched off while `isRendering`
// is false; with a target: smoothed speed, the body velocity in the
// vehicle's axes, the shake phase, and the field of view easing towards
// `targetFieldOfView` (5 per second). Late in the frame (LateUpdate), with a
// target whose object is active: the view's own motion, the reset on a view
// change, the change-camera key (the vehicle settings' `changeCameraKB`) and
// the 10 s automatic change. The key `lookBackKB` (B) held turns the chase
// view round.
//
// Events: when enabled it raises OnVexaCameraSpawned (the player's scene
// manager takes it as the active camera) and listens to the vehicles'
// OnVexaPlayerCollision for the chase view's shake.
//
// Units: metres, degrees, km/h for `playerSpeed`, m/s for `playerVelocity`.
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/layers.h"
#include "vehicles/cameras/camera_mode.h"
#include "vehicles/car/vexa_event.h"

class Vexa_CarControllerV3;
class Vexa_HoodCamera;
class Vexa_WheelCamera;
class Vexa_FixedCamera;
class Vexa_CinematicCamera;

class Vexa_Camera final : public engine::Behaviour {
  ENGINE_COMPONENT(Vexa_Camera)
 public:
  bool isRendering = true;
  engine::Ref<Vexa_CarControllerV3> playerCar;
  engine::Ref<engine::Rigidbody> playerRigid;
  float playerSpeed = 0.0f;               // km/h, smoothed
  engine::Vector3 playerVelocity{0.0f};   // m/s, vehicle axes
  engine::Ref<engine::Camera> thisCam;    // the first camera among the children
  engine::Ref<engine::GameObject> pivot;  // between this object and the camera

  CameraMode cameraMode = CameraMode::TPS;
  CameraMode lastCameraMode = CameraMode::TPS;
  bool useTopCameraMode = false;
  bool useHoodCameraMode = true;
  bool useOrbitInTPSCameraMode = false;
  bool useOrbitInHoodCameraMode = false;
  bool useWheelCameraMode = true;
  bool useFixedCameraMode = false;
  bool useCinematicCameraMode = false;
  bool useOrthoForTopCamera = false;
  bool useOcclusion = true;
  uint32_t occlusionLayerMask = engine::Layers::AllLayers;
  bool useAutoChangeCamera = false;
  float autoChangeCameraTimer = 0.0f;  // s

  engine::Vector3 topCameraAngle{45.0f, 45.0f, 0.0f};
  float distanceOffset = 0.0f;
  float maximumZDistanceOffset = 10.0f;
  float topCameraDistance = 100.0f;
  engine::Vector3 targetPosition{0.0f};
  engine::Vector3 lastFollowerPosition{0.0f};
  engine::Vector3 lastTargetPosition{0.0f};
  int direction = 1;
  int lastDirection = 1;

  float TPSDistance = 6.0f;
  float TPSHeight = 2.0f;
  float TPSRotationDamping = 5.0f;
  float TPSTiltMaximum = 15.0f;
  float TPSTiltMultiplier = 2.0f;
  float TPSTiltAngle = 0.0f;
  float TPSYawAngle = 0.0f;
  float TPSPitchAngle = 7.0f;
  float targetFieldOfView = 60.0f;
  float TPSMinimumFOV = 50.0f;
  float TPSMaximumFOV = 70.0f;
  float hoodCameraFOV = 60.0f;
  float wheelCameraFOV = 60.0f;
  float minimumOrtSize = 10.0f;
  float maximumOrtSize = 20.0f;
  int cameraSwitchCount = 0;

  engine::Ref<Vexa_HoodCamera> hoodCam;
  engine::Ref<Vexa_WheelCamera> wheelCam;
  engine::Ref<Vexa_FixedCamera> fixedCam;
  engine::Ref<Vexa_CinematicCamera> cinematicCam;

  engine::Vector3 collisionVector{0.0f};
  engine::Vector3 collisionPos{0.0f};
  engine::Quaternion collisionRot{1.0f, 0.0f, 0.0f, 0.0f};
  float index = 0.0f;  // collision shake phase, 0..10

  engine::Quaternion orbitRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float orbitX = 0.0f, orbitY = 0.0f;
  float minOrbitY = -20.0f, maxOrbitY = 80.0f;
  float orbitXSpeed = 7.5f, orbitYSpeed = 5.0f;
  float orbitResetTimer = 0.0f;  // s
  engine::Quaternion currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quaternion wantedRotation{1.0f, 0.0f, 0.0f, 0.0f};

  // Raised when a vehicle camera is enabled.
  static VexaEvent<Vexa_Camera*> OnVexaCameraSpawned;
  // The camera the player looks through; written by the player's scene
  // manager (the panel's camera button and drag area talk to it).
  static engine::Ref<Vexa_Camera> activePlayerCamera;

  // Follows the vehicle on `vehicle` (its Vexa_CarControllerV3): takes the
  // distances of its Vexa_CameraConfig, links its body, its mounts and the
  // scene's first fixed and cinematic cameras, and resets the rig.
  void SetTarget(engine::GameObject* vehicle);
  // Un-parents the rig and forgets the vehicle and its body.
  void RemoveTarget();
  // The next offered view (the camera button).
  void ChangeCamera();
  void ChangeCamera(CameraMode mode) { cameraMode = mode; }
  void ToggleCamera(bool state) { isRendering = state; }
  // Orbit input from the panel's drag area, in screen pixels.
  void OnDrag(const engine::Vector2& delta);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

  // The views' motion (vexa_camera_modes.cpp).
 private:
  void AcquireTarget();
  void ResetRig();
  void OnPlayerCollision(Vexa_CarControllerV3* vehicle, const engine::Collision& collision);
  void RunMode(Vexa_CarControllerV3& car, engine::Rigidbody& body);
  void TPS(Vexa_CarControllerV3& car, engine::Rigidbody& body);
  void FPS(Vexa_CarControllerV3& car);
  void WHEEL(Vexa_CarControllerV3& car);
  void FIXED(Vexa_CarControllerV3& car);
  void CINEMATIC(Vexa_CarControllerV3& car);
  void TOP(Vexa_CarControllerV3& car);
  void ORBIT();
  // Where the occlusion line starts: the centre of the vehicle's own
  // colliders (inside the car, above the road whatever its origin).
  static engine::Vector3 OcclusionOrigin(const Vexa_CarControllerV3& car);
  // Pulls the rig in front of whatever lies between it and the vehicle.
  void Occlusion(Vexa_CarControllerV3& car);
  // Whether something other than vehicles lies between the vehicle and the rig.
  bool Occluded(Vexa_CarControllerV3& car) const;
  engine::Transform* PivotTransform() const;
  void ParentRigTo(engine::Transform* parent);

  engine::NotCopied<int> collisionSubscription_;
};
