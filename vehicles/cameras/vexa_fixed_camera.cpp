/*
 * Tracks the player's vehicle from the roadside and picks a new standing place when it gets too
 * far away. LateUpdate aims, drifts and measures the distance; ChangePosition does the jump and
 * can also be called by the following camera when its view is blocked. Both share the distance,
 * which sets the field of view.
 */
#include "vehicles/cameras/vexa_fixed_camera.h"

#include "engine/core/random.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "vehicles/cameras/camera_follow_math.h"
#include "vehicles/cameras/vexa_camera.h"
#include "vehicles/car/vexa_car_controller.h"

using engine::Mathf::Clamp;
namespace Vec3 = engine::Vec3;

void Vexa_FixedCamera::LateUpdate() {
  if (!canTrackNow) return;
  Vexa_Camera* camera = Vexa_Camera::activePlayerCamera.Get();
  Vexa_CarControllerV3* vehicle = Vexa_CarControllerV3::activePlayerVehicle.Get();
  if (!camera || !vehicle) return;
  const float dt = engine::Time::deltaTime;
  engine::Transform* t = transform();
  engine::Transform* v = vehicle->transform();
  // The lead grows with speed: at 100 the aim point is 5 m ahead of the vehicle.
  targetPosition = v->position() + v->forward() * vehicle->speed * 0.05f;
  smoothedPosition = Vec3::Lerp(smoothedPosition, targetPosition, 5.0f * dt);
  // Uses the distance measured at the end of the previous update or jump, since this frame's is
  // taken after the move.
  camera->targetFieldOfView =
      camera_math::FixedCameraFieldOfView(distance, maxDistance, minimumFOV, maximumFOV);
  t->LookAt(smoothedPosition);
  t->Translate(-v->forward() * vehicle->speed / 50.0f * dt, engine::Space::Self);
  distance = Vec3::Distance(t->position(), v->position());
  if (distance > maxDistance) ChangePosition();
}

void Vexa_FixedCamera::ChangePosition() {
  if (!canTrackNow) return;
  Vexa_Camera* camera = Vexa_Camera::activePlayerCamera.Get();
  Vexa_CarControllerV3* vehicle = Vexa_CarControllerV3::activePlayerVehicle.Get();
  if (!camera || !vehicle) return;
  engine::Transform* t = transform();
  engine::Transform* v = vehicle->transform();
  // One random number sets both the turn and the height: 10 turns by 10° and is limited to 5 m up,
  // while −8 gives the lower limit.
  const float a = engine::Random::Range(-15.0f, 15.0f);
  const engine::Vector3 along =
      engine::Quat::Rotate(engine::Quat::AngleAxis(a, v->up()), v->forward());
  for (const engine::RaycastHit& hit :
       engine::Physics::RaycastAll(v->position(), along, maxDistance)) {
    if (!hit.collider || hit.collider->transform()->IsChildOf(v)) continue;
    t->SetPosition(hit.point);
    t->LookAt(v->position() + Vec3::up * Clamp(a, 0.5f, 5.0f));
    t->Translate(Vec3::forward * 5.0f, engine::Space::Self);
    distance = Vec3::Distance(t->position(), v->position());
    return;
  }
  // With maxDistance 50 the camera stands 45 m along the ray, and at most 5 m of lift cannot bring
  // it past 50, so the jump does not itself exceed the limit. LateUpdate does the aiming.
  t->SetPosition(v->position() + Vec3::up * Clamp(a, 0.0f, 5.0f));
  t->Translate(along * (maxDistance * 0.9f), engine::Space::World);
  distance = Vec3::Distance(t->position(), v->position());
}
