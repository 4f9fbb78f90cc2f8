/*
 * Times how long a slow car lies on its side or roof, then writes an upright pose straight to the
 * rigidbody.
 */
#include "vehicles/car/car_overturn.h"

#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "vehicles/car/vexa_car_controller.h"

void UpdateOverturn(Vexa_CarControllerV3& car, engine::Rigidbody& body, float dt) {
  if (!(car.speed < 5.0f) || body.isKinematic || !car.VexaSettingsInstance().autoReset) return;
  engine::Transform* t = car.transform();
  const engine::Vector3 euler = t->eulerAngles();
  // 300 stands for a roll of -60, so both sides count alike; 350 is a lean of 10 and leaves here.
  if (!(euler.z > 60.0f && euler.z < 300.0f)) return;
  car.resetTime += dt;
  if (car.resetTime <= 3.0f) return;
  body.SetRotation(engine::Quat::Euler(0.0f, euler.y, 0.0f));
  body.SetPosition(t->position() + engine::Vector3(0.0f, 3.0f, 0.0f));
  car.resetTime = 0.0f;
}
