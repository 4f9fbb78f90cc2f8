/*
 * Runs a vehicle camera in two halves per frame. Update looks up the player while no target is
 * held and stores one set of commands as state; LateUpdate then places the camera from that state.
 * CycleCameraPositions sets the view mode from the index, so LateUpdate only has to dispatch on
 * the mode. The chase view eases from the camera's own pose and leaves velocityDir behind for the
 * next Update, while the first-person view builds up orbit angles on top of a viewpoint.
 */
#include "vehicles/cameras/player_camera.h"

#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "vehicles/cameras/camera_follow_math.h"
#include "vehicles/cameras/camera_manager.h"

namespace Mathf = engine::Mathf;
namespace Quat = engine::Quat;
namespace Vec3 = engine::Vec3;

void PlayerCamera::Start() {
  index = -1;
  if (auto* cam = GetComponent<engine::Camera>()) cam->depth = -1.0f;
}

void PlayerCamera::SwitchCameras() {
  ++index;
  CycleCameraPositions();
}

void PlayerCamera::CycleCameraPositions() {
  if (index >= 0 && index < static_cast<int>(fixedCamPosition.size())) {
    const engine::Transform* viewpoint = fixedCamPosition[static_cast<size_t>(index)].Get();
    const auto* marker =
        viewpoint ? viewpoint->gameObject()->GetComponent<ChildCameraPosition>() : nullptr;
    // A viewpoint that is gone or carries no marker falls back to Fixed, and LateUpdate then
    // leaves the camera where it is if the viewpoint itself is gone.
    cameraMode = marker && marker->mode == KitCameraMode::FirstPerson ? KitCameraMode::FirstPerson
                                                                      : KitCameraMode::Fixed;
    return;
  }
  // Reached when the index has run past the list: with three viewpoints, index 3 lands here and
  // becomes -1, so the next switch starts again at 0.
  cameraMode = KitCameraMode::Chase;
  if (const engine::Transform* t = target.Get()) currentRotationAngle = t->eulerAngles().y;
  index = -1;
  if (CameraManager* manager = CameraManager::instance.Get();
      manager && CameraManager::ReplayIsPlaying())
    manager->ActivateCinematicCamera();
}

void PlayerCamera::Update() {
  // The search repeats each frame until a tagged player exists. The body and the viewpoint list
  // are replaced together with the target, so they belong to the same vehicle.
  if (!target) {
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) {
      target = player->transform();
      rigid = player->GetComponent<engine::Rigidbody>();
      fixedCamPosition.clear();
      for (ChildCameraPosition* p : player->GetComponentsInChildren<ChildCameraPosition>(true))
        fixedCamPosition.emplace_back(p->transform());
    }
  }
  const KitCameraCommands commands = commandSource ? commandSource() : KitCameraCommands{};
  if (commands.switchCamera) SwitchCameras();
  lookLeft = commands.lookLeft;
  lookRight = commands.lookRight;
  // Left and right held together count as back. velocityDir comes from the last Chase call, so it
  // is a frame old here and stays unchanged while a viewpoint is shown.
  lookBack =
      (commands.lookLeft && commands.lookRight) || commands.lookBack || velocityDir.z <= -2.0f;
  orbitX = commands.orbitX;
  orbitY = commands.orbitY;
}

void PlayerCamera::LateUpdate() {
  engine::Transform* t = target.Get();
  if (!t) return;
  const bool inViewpoint = index >= 0 && index < static_cast<int>(fixedCamPosition.size());
  engine::Transform* viewpoint =
      inViewpoint ? fixedCamPosition[static_cast<size_t>(index)].Get() : nullptr;
  switch (cameraMode) {
    case KitCameraMode::Chase:
      Chase(*t);
      break;
    case KitCameraMode::Fixed:
      if (viewpoint)
        transform()->SetPositionAndRotation(viewpoint->position(), viewpoint->rotation());
      break;
    case KitCameraMode::FirstPerson:
      if (viewpoint) FirstPerson(*viewpoint);
      break;
  }
}

void PlayerCamera::Chase(engine::Transform& tgt) {
  const float dt = engine::Time::deltaTime;
  engine::Transform* self = transform();
  const engine::Rigidbody* body = rigid.Get();
  const engine::Vector3 velocity = body ? body->velocity() : Vec3::zero;
  wantedHeight = tgt.position().y + height;
  // Height and heading are read back from the transform, so the easing continues from wherever the
  // camera stands, even after a viewpoint view moved it.
  currentHeight = self->position().y;
  currentRotationAngle = self->eulerAngles().y;
  const float targetHeading = tgt.eulerAngles().y;
  const bool looking = lookLeft || lookRight || lookBack;
  if (!looking) wantedRotationAngle = targetHeading;
  currentRotationAngle =
      Mathf::LerpAngle(currentRotationAngle, wantedRotationAngle, rotationDamping * dt);
  currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * dt);
  // With the defaults, 20 m/s gives 5 + 20 * 0.05 = 6 m.
  const float wantedDistance = distanceBasedOnVelocity
                                   ? distance + Vec3::Magnitude(velocity) * distanceMultiplier
                                   : distance;
  currentDistance = Mathf::Lerp(currentDistance, wantedDistance, distanceZoomSpeed * dt);
  velocityDir = tgt.InverseTransformDirection(velocity);
  // A look command turns the view from the next frame on.
  if (lookBack)
    wantedRotationAngle = targetHeading + 180.0f;
  else if (lookLeft)
    wantedRotationAngle = targetHeading - 90.0f;
  else if (lookRight)
    wantedRotationAngle = targetHeading + 90.0f;
  currentRotation = Quat::AngleAxis(currentRotationAngle, Vec3::up);
  const engine::Vector3 ground{tgt.position().x, currentHeight, tgt.position().z};
  // The offset is horizontal because only the heading is used; the height is already in ground.
  wantedPosition = ground - Quat::Rotate(currentRotation, Vec3::forward) * currentDistance;
  self->SetPosition(wantedPosition);
  lookAtVector = tgt.position() + Vec3::up * lookAtHeight;
  self->LookAt(lookAtVector);
}

void PlayerCamera::FirstPerson(engine::Transform& viewpoint) {
  const float dt = engine::Time::deltaTime;
  if (allowOrbit) {
    x += orbitX * xSpeed * dt;
    y -= orbitY * ySpeed * dt;
  }
  if (orbitX == 0.0f && orbitY == 0.0f) {
    autoSnapTimer += dt;
    // After one second without orbit input the angles ease back to the viewpoint's own direction;
    // new input restarts the wait.
    if (autoSnapTimer >= 1.0f && autoSnapRotation) {
      x = Mathf::Lerp(x, 0.0f, 2.5f * dt);
      y = Mathf::Lerp(y, 0.0f, 2.5f * dt);
    }
  } else {
    autoSnapTimer = 0.0f;
  }
  y = camera_math::ClampOrbitAngle(y, yMinLimit, yMaxLimit);
  x = camera_math::ClampOrbitAngle(x, xMinLimit, xMaxLimit);
  transform()->SetPositionAndRotation(viewpoint.position(),
                                      viewpoint.rotation() * Quat::Euler(y, x, 0.0f));
}
