/*
 * Keeps a camera rig on a player's vehicle and manages which view it shows. SetTarget links the
 * vehicle, its body and the available mounts; Update then smooths the speed and field of view, and
 * LateUpdate runs the current view's motion. A view change only writes cameraMode: LateUpdate
 * compares it with lastCameraMode and calls ResetRig, which re-parents the rig and sets the new
 * field of view target. Collisions arrive through a static vehicle event, held only while the
 * component is enabled, and leave shake offsets in the rig's state.
 */
#include "vehicles/cameras/vexa_camera.h"

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/scene/find.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "vehicles/cameras/camera_follow_math.h"
#include "vehicles/cameras/vexa_camera_config.h"
#include "vehicles/cameras/vexa_camera_mounts.h"
#include "vehicles/cameras/vexa_cinematic_camera.h"
#include "vehicles/cameras/vexa_fixed_camera.h"
#include "vehicles/car/vexa_car_controller.h"

using engine::Mathf::Lerp;

VexaEvent<Vexa_Camera*> Vexa_Camera::OnVexaCameraSpawned;
engine::Ref<Vexa_Camera> Vexa_Camera::activePlayerCamera;

void Vexa_Camera::Awake() {
  if (!thisCam) thisCam = GetComponentInChildren<engine::Camera>(true);
  engine::Camera* cam = thisCam.Get();
  if (pivot || !cam) return;
  engine::Transform* camParent = cam->transform()->parent();
  // A parent other than the rig itself already serves as the pivot, so none is created.
  if (camParent && camParent != transform()) {
    pivot = camParent->gameObject();
    return;
  }
  // The camera sits right under the rig: put a pivot between them.
  engine::GameObject* p = gameObject()->scene()->CreateGameObject("Pivot", transform());
  cam->transform()->SetParent(p->transform(), true);
  pivot = p;
}

void Vexa_Camera::OnEnable() {
  OnVexaCameraSpawned.Invoke(this);
  // The listener captures a Ref instead of a raw pointer and does nothing once that Ref resolves
  // to null.
  engine::Ref<Vexa_Camera> self(this);
  *collisionSubscription_ = Vexa_CarControllerV3::OnVexaPlayerCollision.Subscribe(
      [self](Vexa_CarControllerV3* vehicle, const engine::Collision& collision) {
        if (Vexa_Camera* camera = self.Get()) camera->OnPlayerCollision(vehicle, collision);
      });
  lastFollowerPosition = lastTargetPosition = transform()->position();
}

void Vexa_Camera::OnDisable() {
  Vexa_CarControllerV3::OnVexaPlayerCollision.Unsubscribe(*collisionSubscription_);
  *collisionSubscription_ = 0;
}

void Vexa_Camera::SetTarget(engine::GameObject* vehicle) {
  playerCar = vehicle ? vehicle->GetComponent<Vexa_CarControllerV3>() : nullptr;
  // Cleared first so that the old vehicle's body is not kept when the new one is null or has no
  // controller; AcquireTarget returns early in that case.
  playerRigid = nullptr;
  AcquireTarget();
}

void Vexa_Camera::RemoveTarget() {
  transform()->SetParent(nullptr, true);
  playerCar = nullptr;
  playerRigid = nullptr;
}

// Also called from Update for as long as the car has no body, so a body that appears after
// SetTarget is still picked up. Without a config the distance and height keep their present
// values, which may come from the previous vehicle.
void Vexa_Camera::AcquireTarget() {
  Vexa_CarControllerV3* car = playerCar.Get();
  if (!car) return;
  if (const auto* config = car->GetComponent<Vexa_CameraConfig>()) {
    TPSDistance = config->distance;
    TPSHeight = config->height;
  }
  playerRigid = car->rigid ? car->rigid
                           : engine::Ref<engine::Rigidbody>(car->GetComponent<engine::Rigidbody>());
  hoodCam = car->GetComponentInChildren<Vexa_HoodCamera>(true);
  wheelCam = car->GetComponentInChildren<Vexa_WheelCamera>(true);
  fixedCam = engine::FindObjectOfType<Vexa_FixedCamera>();
  cinematicCam = engine::FindObjectOfType<Vexa_CinematicCamera>();
  ResetRig();
}

engine::Transform* Vexa_Camera::PivotTransform() const {
  engine::GameObject* p = pivot.Get();
  return p ? p->transform() : nullptr;
}

void Vexa_Camera::ParentRigTo(engine::Transform* parent) {
  engine::Transform* t = transform();
  t->SetParent(parent, true);
  // With a parent the rig snaps exactly onto it; with null it is only detached and gets no new
  // local pose.
  if (parent) {
    t->SetLocalPosition(engine::Vec3::zero);
    t->SetLocalRotation(engine::Quat::identity);
  }
}

// Brings the rig to a neutral pose before applying the view. The fallback to TPS has to come
// first, because the switch below uses the mounts and scene cameras without checking them again.
void Vexa_Camera::ResetRig() {
  // A view whose mount or camera is missing cannot be shown: chase instead.
  if ((cameraMode == CameraMode::FPS && !hoodCam) ||
      (cameraMode == CameraMode::WHEEL && !wheelCam) ||
      (cameraMode == CameraMode::FIXED && !fixedCam) ||
      (cameraMode == CameraMode::CINEMATIC && !cinematicCam))
    cameraMode = CameraMode::TPS;

  // Tracking is turned off for whatever view comes next, and the FIXED case turns it on again, so
  // leaving that view stops it.
  if (Vexa_FixedCamera* fixed = fixedCam.Get()) fixed->canTrackNow = false;
  TPSTiltAngle = 0.0f;
  collisionPos = engine::Vec3::zero;
  collisionRot = engine::Quat::identity;
  engine::Camera* cam = thisCam.Get();
  if (cam) {
    cam->transform()->SetLocalPosition(engine::Vec3::zero);
    cam->transform()->SetLocalRotation(engine::Quat::identity);
    cam->orthographic = false;
  }
  if (engine::Transform* p = PivotTransform()) {
    p->SetLocalPosition(engine::Vec3::zero);
    p->SetLocalRotation(engine::Quat::identity);
  }
  lastFollowerPosition = transform()->position();
  lastTargetPosition = targetPosition;
  orbitX = orbitY = 0.0f;

  switch (cameraMode) {
    case CameraMode::TPS:
      ParentRigTo(nullptr);
      // Only the goal is set here; Update eases the camera's actual field of view towards it.
      targetFieldOfView = TPSMaximumFOV;
      break;
    case CameraMode::FPS:
      // The engine's bodies have no interpolation to switch off while the
      // rig settles on the mount, so the mount needs no shake fix here.
      ParentRigTo(hoodCam->transform());
      targetFieldOfView = hoodCameraFOV;
      break;
    case CameraMode::WHEEL:
      ParentRigTo(wheelCam->transform());
      targetFieldOfView = wheelCameraFOV;
      break;
    case CameraMode::FIXED:
      ParentRigTo(fixedCam->transform());
      targetFieldOfView = 60.0f;
      fixedCam->canTrackNow = true;
      break;
    case CameraMode::CINEMATIC: {
      engine::GameObject* cinematicPivot = cinematicCam->pivot.Get();
      // Prefers the cinematic camera's own pivot and uses its object when there is none.
      ParentRigTo(cinematicPivot ? cinematicPivot->transform() : cinematicCam->transform());
      targetFieldOfView = 30.0f;
      break;
    }
    case CameraMode::TOP: {
      ParentRigTo(nullptr);
      targetFieldOfView = minimumOrtSize;
      if (engine::Transform* p = PivotTransform()) {
        p->SetLocalPosition(engine::Vec3::zero);
        p->SetLocalRotation(engine::Quat::identity);
      }
      if (Vexa_CarControllerV3* car = playerCar.Get()) {
        engine::Transform* v = car->transform();
        targetPosition = v->position() + v->forward() * distanceOffset;
        transform()->SetPosition(v->position());
      }
      lastFollowerPosition = transform()->position();
      lastTargetPosition = transform()->position();
      break;
    }
  }
}

void Vexa_Camera::ChangeCamera() {
  // A view is offered only if its option is on and its mount or camera was found; the top view
  // needs the option alone.
  CameraModeOffers offers;
  offers.hood = useHoodCameraMode && hoodCam;
  offers.wheel = useWheelCameraMode && wheelCam;
  offers.fixed = useFixedCameraMode && fixedCam;
  offers.cinematic = useCinematicCameraMode && cinematicCam;
  offers.top = useTopCameraMode;
  const CameraCycleStep step = NextCameraMode(cameraSwitchCount, offers);
  cameraSwitchCount = step.switchCount;
  cameraMode = step.mode;
}

void Vexa_Camera::OnDrag(const engine::Vector2& delta) {
  // With the default speeds, a drag of 10 pixels on both axes adds 1.5 degrees to orbitX and takes
  // 1 degree from orbitY.
  orbitX += delta.x * orbitXSpeed * 0.02f;
  orbitY -= delta.y * orbitYSpeed * 0.02f;
  orbitResetTimer = 0.0f;
}

void Vexa_Camera::OnPlayerCollision(Vexa_CarControllerV3* vehicle,
                                    const engine::Collision& collision) {
  if (!isActiveAndEnabled() || !isRendering || cameraMode != CameraMode::TPS) return;
  // The event reports collisions of other vehicles too, so only the followed one may shake the
  // view. The contact check protects the front() call below.
  if (vehicle != playerCar.Get() || collision.contacts.empty()) return;
  engine::Camera* cam = thisCam.Get();
  if (!cam) return;
  engine::Transform* camT = cam->transform();
  const auto shake = camera_math::ComputeCollisionShake(
      collision.relativeVelocity, collision.contacts.front().normal, camT->up());
  if (!shake) return;
  // The kick is turned into the camera's axes and scaled down: a component of 6 becomes 0.2 and
  // shifts collisionPos by 1. The position offset adds up over repeated hits, while the rotation
  // is replaced by each new one.
  collisionVector = camT->InverseTransformDirection(shake->worldKick) / 30.0f;
  collisionPos -= collisionVector * 5.0f;
  collisionRot = camera_math::CollisionRotation(collisionVector);
  targetFieldOfView = cam->fieldOfView - shake->fovDrop;
  index = shake->shakePhase;
}

void Vexa_Camera::Update() {
  engine::Camera* cam = thisCam.Get();
  if (!isRendering) {
    // Only the camera's object is switched, not the rig's, so this Update keeps running and can
    // switch it on again.
    if (cam && cam->gameObject()->activeSelf()) cam->gameObject()->SetActive(false);
    return;
  }
  if (cam && !cam->gameObject()->activeSelf()) cam->gameObject()->SetActive(true);
  Vexa_CarControllerV3* car = playerCar.Get();
  if (!car) return;
  engine::Rigidbody* body = playerRigid.Get();
  if (!body) {
    AcquireTarget();
    return;
  }
  const float dt = engine::Time::deltaTime;
  // Each frame closes a share of the gap: at 0.02 s per frame that is 10 percent.
  playerSpeed = Lerp(playerSpeed, car->speed, 5.0f * dt);
  playerVelocity = car->transform()->InverseTransformDirection(body->velocity());
  // The shake phase runs down by 5 per second, so a phase of 10 lasts two seconds, and Max stops
  // it at exactly zero.
  if (index > 0.0f) index = engine::Mathf::Max(0.0f, index - 5.0f * dt);
  if (cam) cam->fieldOfView = Lerp(cam->fieldOfView, targetFieldOfView, 5.0f * dt);
}

void Vexa_Camera::LateUpdate() {
  Vexa_CarControllerV3* car = playerCar.Get();
  engine::Rigidbody* body = playerRigid.Get();
  if (!car || !body || !car->gameObject()->activeInHierarchy()) return;
  RunMode(*car, *body);
  if (cameraMode != lastCameraMode) {
    ResetRig();
    // Stored after the reset because ResetRig may itself fall back to TPS; storing the requested
    // mode would trigger another reset on the next frame.
    lastCameraMode = cameraMode;
  }
  // The timer also runs while the automatic change is off, and a key press does not restart it.
  // Turning the option on after more than 10 s therefore changes the view at once.
  autoChangeCameraTimer += engine::Time::deltaTime;
  if (engine::Input::GetKeyDown(car->VexaSettingsInstance().changeCameraKB)) ChangeCamera();
  if (useAutoChangeCamera && autoChangeCameraTimer > 10.0f) {
    autoChangeCameraTimer = 0.0f;
    ChangeCamera();
  }
}
