// The motion of each view of the vehicle-following camera, run late in the
// frame after every vehicle has moved.
#include <cmath>

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/bounds.h"
#include "engine/time/time.h"
#include "vehicles/cameras/camera_follow_math.h"
#include "vehicles/cameras/vexa_camera.h"
#include "vehicles/cameras/vexa_camera_mounts.h"
#include "vehicles/cameras/vexa_cinematic_camera.h"
#include "vehicles/cameras/vexa_fixed_camera.h"
#include "vehicles/car/vexa_car_controller.h"

using engine::Quaternion;
using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Lerp;
namespace Quat = engine::Quat;
namespace Vec3 = engine::Vec3;

namespace {
// A null collider counts as foreign, so both occlusion tests below treat such a hit as an obstacle
// rather than as the vehicle.
bool IsPartOf(const engine::Collider* collider, const engine::Transform* vehicle) {
  return collider && collider->transform()->IsChildOf(vehicle);
}
}  // namespace

// The mode is read once per call. When WHEEL or CINEMATIC sets cameraMode to TPS, the chase pose
// is therefore first computed on the next call. ORBIT runs after the view it serves, so the angles
// it limits or clears and the orbitRotation it builds shape the following frame.
void Vexa_Camera::RunMode(Vexa_CarControllerV3& car, engine::Rigidbody& body) {
  switch (cameraMode) {
    case CameraMode::TPS:
      TPS(car, body);
      if (useOrbitInTPSCameraMode) ORBIT();
      break;
    case CameraMode::FPS:
      FPS(car);
      if (useOrbitInHoodCameraMode) ORBIT();
      break;
    case CameraMode::WHEEL:
      WHEEL(car);
      break;
    case CameraMode::FIXED:
      FIXED(car);
      break;
    case CameraMode::CINEMATIC:
      CINEMATIC(car);
      break;
    case CameraMode::TOP:
      TOP(car);
      break;
  }
}

// Builds the chase pose in steps that depend on each other: wanted rotation, eased rotation,
// position derived from it, then the final angles. Only the rotation is eased; the position
// follows from it directly, so the lag seen in turns comes from currentRotation.
void Vexa_Camera::TPS(Vexa_CarControllerV3& car, engine::Rigidbody& body) {
  const float dt = engine::Time::deltaTime;
  engine::Transform* rig = transform();
  engine::Transform* vehicle = car.transform();

  // A vehicle that changes its drive direction is filmed from the other end,
  // and any orbit is dropped.
  if (car.direction != lastDirection) {
    direction = car.direction;
    orbitX = orbitY = 0.0f;
  }
  lastDirection = car.direction;

  // With direction 1 and orbitX 30 the yaw is 30°; with a direction other than 1 it is 210°, the
  // same orbit seen from the other end.
  const float yaw = (direction == 1 ? 0.0f : 180.0f) + (useOrbitInTPSCameraMode ? orbitX : 0.0f);
  const float pitch = useOrbitInTPSCameraMode ? orbitY : 0.0f;
  // The order of the product matters: yaw turns about the vehicle's up axis, then pitch about the
  // already yawed right axis, so an orbit to the side still tilts up and down as seen on screen.
  wantedRotation =
      vehicle->rotation() * Quat::AngleAxis(yaw, Vec3::up) * Quat::AngleAxis(pitch, Vec3::right);
  if (engine::Input::GetKey(car.VexaSettingsInstance().lookBackKB))
    wantedRotation = wantedRotation * Quat::AngleAxis(180.0f, Vec3::up);

  // Only the first second of the process snaps; later races ease in.
  if (engine::Time::realtimeSinceStartup() <= 1.0)
    currentRotation = wantedRotation;
  else
    currentRotation = Quat::Slerp(currentRotation, wantedRotation, TPSRotationDamping * dt);

  // Sideways velocity drives the tilt, which is used twice below: as a sideways shift of the
  // camera and as roll of the rig.
  TPSTiltAngle = camera_math::ChaseTiltAngle(playerVelocity.x, TPSTiltMaximum, TPSTiltMultiplier);

  // The factor 3.6 turns m/s into km/h, so 20 m/s goes in as 72. The result scales distance,
  // height and added pitch together.
  const float k = camera_math::ChaseDistanceFactor(Vec3::Magnitude(body.velocity()) * 3.6f);
  // Height is added along the world's up, not the vehicle's, so a rolling vehicle does not swing
  // the camera sideways through this term.
  targetPosition = vehicle->position() -
                   Quat::Rotate(currentRotation, Vec3::forward) * TPSDistance * k +
                   Vec3::up * TPSHeight * k;
  rig->SetPosition(targetPosition);

  if (engine::Camera* cam = thisCam.Get()) {
    engine::Transform* camT = cam->transform();
    // A tilt of 15 asks for a sideways offset of 1.5; the camera eases there instead of jumping.
    camT->SetLocalPosition(
        Vec3::Lerp(camT->localPosition(), Vector3(TPSTiltAngle / 10.0f, 0.0f, 0.0f), 3.0f * dt));
  }
  // LookAt serves only to obtain the heading. The next lines replace its pitch and roll with the
  // eased pitch, TPSPitchAngle scaled by k, and the limited tilt.
  rig->LookAt(vehicle->position());
  const float heading = rig->eulerAngles().y;
  rig->SetEulerAngles({Quat::EulerAngles(currentRotation).x + TPSPitchAngle * k, heading,
                       TPSYawAngle - Clamp(TPSTiltAngle, -TPSTiltMaximum, TPSTiltMaximum)});

  // TOP glides from these two values, so a switch from the chase view starts at the last chase
  // position. They are stored before Occlusion may move the rig.
  lastFollowerPosition = rig->position();
  lastTargetPosition = targetPosition;

  // The shake offset relaxes in real time, its rotation only while the game
  // clock runs (it holds during a pause).
  collisionPos = Vec3::Lerp(collisionPos, Vec3::zero, 5.0f * engine::Time::unscaledDeltaTime);
  if (engine::Time::timeScale > 0.0f)
    collisionRot = Quat::Slerp(collisionRot, Quat::identity, 5.0f * dt);
  // The pivot chases an offset that is itself fading to zero, so a shake swings in and out
  // smoothly. These steps use game time and stand still while the clock is stopped.
  if (engine::Transform* p = PivotTransform()) {
    p->SetLocalPosition(Vec3::Lerp(p->localPosition(), collisionPos, 10.0f * dt));
    p->SetLocalRotation(Quat::Slerp(p->localRotation(), collisionRot, 10.0f * dt));
  }

  targetFieldOfView =
      camera_math::ChaseFieldOfView(TPSMinimumFOV, TPSMaximumFOV, playerSpeed, index);
  // Occlusion reads the rig's position and may replace it, so it has to come after the SetPosition
  // above.
  if (useOcclusion) Occlusion(car);
}

// Limits the orbit pitch and builds the rotation that FPS applies. At speeds above 10 it also
// gathers time while orbitX is more than 1° off centre, and after 2 seconds drops both angles.
// Pitch alone does not advance the timer.
void Vexa_Camera::ORBIT() {
  orbitY = Clamp(orbitY, minOrbitY, maxOrbitY);
  orbitRotation = Quat::Euler(orbitY, orbitX, 0.0f);
  if (playerSpeed > 10.0f && engine::Mathf::Abs(orbitX) > 1.0f)
    orbitResetTimer += engine::Time::deltaTime;
  if (playerSpeed > 10.0f && orbitResetTimer >= 2.0f) {
    orbitX = orbitY = 0.0f;
    orbitResetTimer = 0.0f;
  }
}

// Sets rotation only; the rig's position comes from the mount it is parented to.
void Vexa_Camera::FPS(Vexa_CarControllerV3& car) {
  if (!hoodCam) return;
  const float dt = engine::Time::deltaTime;
  engine::Transform* rig = transform();
  rig->SetRotation(
      Quat::Slerp(rig->rotation(), car.transform()->rotation() * orbitRotation, 5.0f * dt));
  if (engine::Camera* cam = thisCam.Get()) {
    engine::Transform* camT = cam->transform();
    // Sideways velocity becomes yaw one to one, so the driver looks into a slide: 10 gives 10°,
    // and 40 is held at 25°.
    const Quaternion look = Quat::Euler(0.0f, Clamp(playerVelocity.x, -25.0f, 25.0f), 0.0f);
    camT->SetLocalRotation(Quat::Slerp(camT->localRotation(), look, 3.0f * dt));
  }
}

void Vexa_Camera::WHEEL(Vexa_CarControllerV3& car) {
  if (useOcclusion && Occluded(car)) cameraMode = CameraMode::TPS;
}

void Vexa_Camera::FIXED(Vexa_CarControllerV3& car) {
  Vexa_FixedCamera* fixed = fixedCam.Get();
  if (!fixed) return;
  // Detached so that a moving parent cannot carry the roadside camera along; once done, the test
  // is false on later frames.
  if (fixed->transform()->parent()) fixed->transform()->SetParent(nullptr, true);
  if (useOcclusion && Occluded(car)) fixed->ChangePosition();
}

void Vexa_Camera::CINEMATIC(Vexa_CarControllerV3& car) {
  Vexa_CinematicCamera* cinematic = cinematicCam.Get();
  if (!cinematic) return;
  if (cinematic->transform()->parent()) cinematic->transform()->SetParent(nullptr, true);
  targetFieldOfView = cinematic->targetFOV;
  if (useOcclusion && Occluded(car)) cameraMode = CameraMode::TPS;
}

void Vexa_Camera::TOP(Vexa_CarControllerV3& car) {
  engine::Transform* vehicle = car.transform();
  engine::Transform* rig = transform();
  // Uses the distanceOffset left by the previous call, as the new one is worked out two lines
  // below.
  targetPosition = vehicle->position() + vehicle->forward() * distanceOffset;
  const float speed = engine::Mathf::Abs(playerSpeed);
  distanceOffset = Lerp(0.0f, maximumZDistanceOffset, speed / 100.0f);
  // One value serves both projections: at speed 50 it lies halfway between the two sizes.
  const float size = Lerp(minimumOrtSize, maximumOrtSize, speed / 100.0f);
  targetFieldOfView = size;
  if (engine::Camera* cam = thisCam.Get()) {
    cam->orthographic = useOrthoForTopCamera;
    if (useOrthoForTopCamera) cam->orthographicSize = size;
  }
  // The floor of 0.1 keeps the glide alive when the vehicle stands still; infinity means no upper
  // limit. Speed 60 gives a rate of 30.
  const float rate = Clamp(speed * 0.5f, 0.1f, engine::Mathf::Infinity);
  const auto glide =
      camera_math::SmoothApproach(lastFollowerPosition, lastTargetPosition, targetPosition, rate,
                                  engine::Time::deltaTime, engine::Time::timeScale > 0.0f);
  // An empty result leaves the rig where it is, while the stored positions below are still
  // refreshed.
  if (glide) rig->SetPosition(*glide);
  rig->SetEulerAngles(topCameraAngle);
  lastFollowerPosition = rig->position();
  lastTargetPosition = targetPosition;
  // The rig itself stays at the followed point; the pivot backs away from it along the view axis.
  if (engine::Transform* p = PivotTransform())
    p->SetLocalPosition({0.0f, 0.0f, -topCameraDistance});
}

// Falls back in order: centre of the solid colliders, the body's centre of mass, then the
// vehicle's origin.
engine::Vector3 Vexa_Camera::OcclusionOrigin(const Vexa_CarControllerV3& car) {
  // The centre of the vehicle's own colliders lies inside its hull; its
  // origin may sit on or just under the road, and a line from there meets
  // the road's underside.
  bool any = false;
  engine::Bounds all;
  for (const engine::Collider* c : car.GetComponentsInChildren<engine::Collider>()) {
    if (c->isTrigger) continue;
    engine::Bounds b;
    c->GetBounds(b.min, b.max);
    if (any) {
      all.Encapsulate(b);
    } else {
      // The first box replaces the default one, which would otherwise be counted in the result.
      all = b;
      any = true;
    }
  }
  if (any) return all.center();
  if (const engine::Rigidbody* body = car.rigid.Get()) return body->worldCenterOfMass();
  return car.transform()->position();
}

// Casts from the vehicle to the rig and lets the first listed hit outside the vehicle decide. The
// rig then moves 0.2 off that surface along its normal, which keeps it from sitting in the wall.
void Vexa_Camera::Occlusion(Vexa_CarControllerV3& car) {
  const Vector3 from = OcclusionOrigin(car);
  const Vector3 to = transform()->position();
  const float distance = Vec3::Distance(from, to);
  // Guards the division below when both points coincide.
  if (distance < 1e-4f) return;
  const Vector3 dir = (to - from) / distance;
  for (const engine::RaycastHit& hit :
       engine::Physics::RaycastAll(from, dir, distance, occlusionLayerMask)) {
    if (IsPartOf(hit.collider, car.transform())) continue;
    transform()->SetPosition(hit.point + hit.normal * 0.2f);
    return;
  }
}

bool Vexa_Camera::Occluded(Vexa_CarControllerV3& car) const {
  const Vector3 from = OcclusionOrigin(car);
  const Vector3 to = transform()->position();
  const float distance = Vec3::Distance(from, to);
  if (distance < 1e-4f) return false;
  // Unlike Occlusion, this ignores occlusionLayerMask and tests all layers except Vehicle, so
  // other cars on that layer do not count as blocking the view.
  const uint32_t mask = engine::Layers::AllLayers & ~engine::Layers::Mask(engine::Layers::Vehicle);
  for (const engine::RaycastHit& hit :
       engine::Physics::RaycastAll(from, (to - from) / distance, distance, mask))
    if (!IsPartOf(hit.collider, car.transform())) return true;
  return false;
}
