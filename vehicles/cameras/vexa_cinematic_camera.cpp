/*
 * Keeps the finish camera facing the player's active vehicle and lets a child object set its field
 * of view. Awake makes sure a pivot exists, and Update moves the camera only while the activated
 * flag is set and a vehicle is registered.
 */
#include "vehicles/cameras/vexa_cinematic_camera.h"

#include "engine/math/quaternion.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "vehicles/car/vexa_car_controller.h"

void Vexa_CinematicCamera::Awake() {
  if (pivot) return;
  engine::GameObject* p = gameObject()->scene()->CreateGameObject("Pivot", transform());
  p->transform()->SetLocalPosition(engine::Vec3::zero);
  p->transform()->SetLocalRotation(engine::Quat::identity);
  pivot = p;
}

void Vexa_CinematicCamera::Activate(bool check) {
  activated = check;
  if (engine::Camera* cam = thisCamera.Get()) cam->SetEnabled(check);
}

void Vexa_CinematicCamera::Update() {
  if (!activated) return;
  Vexa_CarControllerV3* vehicle = Vexa_CarControllerV3::activePlayerVehicle.Get();
  if (!vehicle) return;
  engine::Transform* t = transform();
  const engine::Vector3 own = t->eulerAngles();
  const float heading = vehicle->transform()->eulerAngles().y;
  // Adding 180° makes the camera look back at the vehicle: a heading of 90° asks for 270°.
  const engine::Quaternion wanted = engine::Quat::Euler(own.x, heading + 180.0f, own.z);
  t->SetRotation(engine::Quat::Slerp(t->rotation(), wanted, 3.0f * engine::Time::deltaTime));
  // Computed from the rotation just set, so the vehicle stays centred 10 m along the view even
  // while the turn is still easing.
  targetPosition = vehicle->transform()->position() - t->forward() * 10.0f;
  t->SetPosition(targetPosition);
}

void Vexa_FOVForCinematicCamera::Update() {
  engine::Transform* parent = transform()->parent();
  if (!parent) return;
  if (auto* cinematic = parent->gameObject()->GetComponentInParent<Vexa_CinematicCamera>())
    cinematic->targetFOV = FOV;
}
