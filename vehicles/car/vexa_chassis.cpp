/*
 * Differentiates the parent car's body velocity from frame to frame, turns the change into the
 * car's own axes and eases two lean angles towards it, which are laid over the rotation saved in
 * Start.
 */
#include "vehicles/car/vexa_chassis.h"

#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "vehicles/car/vexa_car_controller.h"

void Vexa_Chassis::Start() { *rest_ = transform()->localRotation(); }

void Vexa_Chassis::Update() {
  const float dt = engine::Time::deltaTime;
  const Vexa_CarControllerV3* car = GetComponentInParent<Vexa_CarControllerV3>();
  const engine::Rigidbody* body = car ? car->rigid.Get() : nullptr;
  if (!body || dt <= 0.0f) return;
  const engine::Vector3 v = body->velocity();
  const engine::Vector3 accel =
      car->transform()->InverseTransformDirection((v - *lastVelocity_) / dt);
  *lastVelocity_ = v;
  using engine::Mathf::Clamp;
  // Clamped to ±10 before scaling, so the lean setting is the largest target angle: 5 m/s² forward
  // with a lean of 3 gives -1.5.
  const float targetPitch =
      -Clamp(accel.z, -10.0f, 10.0f) / 10.0f * car->tuning().chassisVerticalLean;
  const float targetRoll =
      Clamp(accel.x, -10.0f, 10.0f) / 10.0f * car->tuning().chassisHorizontalLean;
  *pitch_ = engine::Mathf::Lerp(*pitch_, targetPitch, 10.0f * dt);
  *roll_ = engine::Mathf::Lerp(*roll_, targetRoll, 10.0f * dt);
  if (engine::Renderer::VisualsRun())
    transform()->SetLocalRotation(*rest_ * engine::Quat::Euler(*pitch_, 0.0f, *roll_));
}
