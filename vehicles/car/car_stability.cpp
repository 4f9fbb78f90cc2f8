#include "vehicles/car/car_stability.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/car/vexa_wheel_collider.h"

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;
using engine::Vector3;

namespace {

float Travel(const Vexa_WheelCollider& w) {
  const engine::WheelCollider* wc = w.wheelCollider();
  if (!wc || !w.isGrounded()) return 1.0f;
  const Vector3 local = w.transform()->InverseTransformPoint(w.groundHit().point);
  return SuspensionTravel(local.y, wc->center.y, wc->radius, wc->suspensionDistance);
}

// Pushes the wheels of one pair apart in travel: `first` down, `second` up.
void PushPair(engine::Rigidbody& body, const Vexa_WheelCollider* first,
              const Vexa_WheelCollider* second, float force) {
  if (force == 0.0f) return;
  if (first && first->isGrounded())
    body.AddForceAtPosition(first->transform()->up() * -force, first->transform()->position());
  if (second && second->isGrounded())
    body.AddForceAtPosition(second->transform()->up() * force, second->transform()->position());
}

float SidewaysSlip(const engine::Ref<Vexa_WheelCollider>& ref) {
  const Vexa_WheelCollider* w = ref.Get();
  return w && w->isGrounded() ? w->groundHit().sidewaysSlip : 0.0f;
}

bool Grounded(const engine::Ref<Vexa_WheelCollider>& ref) {
  const Vexa_WheelCollider* w = ref.Get();
  return w && w->isGrounded();
}

float FrontLeftSteer(const Vexa_CarControllerV3& car) {
  const Vexa_WheelCollider* fl = car.FrontLeftWheelCollider.Get();
  return fl && fl->wheelCollider() ? fl->wheelCollider()->steerAngle : 0.0f;
}

engine::Transform* HelperFrame(Vexa_CarControllerV3& car, const char* name, const Vector3& at) {
  engine::GameObject* go = engine::GameObject::Create(name, *car.gameObject()->scene());
  go->transform()->SetParent(car.transform(), false);
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalScale({0.1f, 0.1f, 3.0f});
  return go->transform();
}

}  // namespace

float SuspensionTravel(float contactLocalY, float centerY, float radius, float distance) {
  if (!(distance > 0.0f)) return 1.0f;
  return (-(contactLocalY - centerY) - radius) / distance;
}

void ApplyAntiRollBars(Vexa_CarControllerV3& car, engine::Rigidbody& body) {
  const Vexa_WheelCollider* fl = car.FrontLeftWheelCollider.Get();
  const Vexa_WheelCollider* fr = car.FrontRightWheelCollider.Get();
  const Vexa_WheelCollider* rl = car.RearLeftWheelCollider.Get();
  const Vexa_WheelCollider* rr = car.RearRightWheelCollider.Get();
  if (!fl || !fr || !rl || !rr) return;
  const float tFL = Travel(*fl), tFR = Travel(*fr), tRL = Travel(*rl), tRR = Travel(*rr);
  PushPair(body, fl, fr, (tFL - tFR) * car.antiRollFrontHorizontal);
  PushPair(body, rl, rr, (tRL - tRR) * car.antiRollRearHorizontal);
  const float vertical = (tFL - tRL) * car.antiRollVertical;
  if (vertical != 0.0f) {
    PushPair(body, fl, rl, vertical);
    PushPair(body, fr, rr, vertical);
  }
}

void UpdateDriftValues(Vexa_CarControllerV3& car) {
  const float s = SidewaysSlip(car.RearRightWheelCollider);
  car.driftingNow = std::fabs(s) > 0.25f;
  car.driftAngle = car.speed > 10.0f ? 0.75f * s : 0.0f;
}

void ApplySteeringHelper(Vexa_CarControllerV3& car, engine::Rigidbody& body, float dt) {
  if (!car.steeringDirection || !car.velocityDirection) {
    car.steeringDirection = HelperFrame(car, "Steering Direction", {1.0f, 2.0f, 0.0f});
    car.velocityDirection = HelperFrame(car, "Velocity Direction", {-1.0f, 2.0f, 0.0f});
    return;
  }
  for (const auto& ref : car.allWheelColliders) {
    const Vexa_WheelCollider* w = ref.Get();
    if (w && !w->isGrounded()) return;
  }
  engine::Transform* self = car.transform();
  const float forwardSpeed = self->InverseTransformDirection(body.velocity()).z;
  car.velocityAngle = body.angularVelocity().y * Clamp(forwardSpeed, -1.0f, 1.0f) * 57.29578f;
  engine::Transform* vel = car.velocityDirection.Get();
  engine::Transform* steer = car.steeringDirection.Get();
  const engine::Quaternion velTarget =
      engine::Quat::AngleAxis(Clamp(car.velocityAngle / 3.0f, -45.0f, 45.0f), engine::Vec3::up);
  vel->SetLocalRotation(engine::Quat::Lerp(vel->localRotation(), velTarget, 20.0f * dt));
  steer->SetLocalRotation(engine::Quat::Euler(0.0f, FrontLeftSteer(car), 0.0f));
  const float sign = steer->localRotation().y > vel->localRotation().y ? 1.0f : -1.0f;
  const float a = engine::Quat::Angle(vel->localRotation(), steer->localRotation());
  const float yaw = car.steerHelperAngularVelStrength * sign * a * Clamp(forwardSpeed, -10.0f, 10.0f) / 600.0f;
  if (yaw != 0.0f) body.AddTorque(self->up() * yaw, engine::ForceMode::VelocityChange);
  const float heading = self->eulerAngles().y;
  if (std::fabs(car.oldRotation - heading) < 10.0f) {
    const float turn = (heading - car.oldRotation) * car.steerHelperLinearVelStrength * 0.5f;
    if (turn != 0.0f)
      body.SetVelocity(engine::Quat::Rotate(engine::Quat::AngleAxis(turn, engine::Vec3::up), body.velocity()));
  }
  car.oldRotation = heading;
}

void ApplyTractionHelper(Vexa_CarControllerV3& car, engine::Rigidbody& body) {
  engine::Transform* self = car.transform();
  const Vector3 up = self->up();
  Vector3 v = body.velocity();
  v -= up * engine::Vec3::Dot(v, up);
  v = engine::Vec3::Normalized(v);
  const float s = Clamp(engine::Vec3::Dot(engine::Vec3::Cross(self->forward(), v), up), -1.0f, 1.0f);
  car.angle = -std::asin(s);
  car.angularVelo = body.angularVelocity().y;
  for (const auto* ref : {&car.FrontLeftWheelCollider, &car.FrontRightWheelCollider}) {
    Vexa_WheelCollider* w = ref->Get();
    if (!w || !w->wheelCollider()) continue;
    w->tractionHelpedSidewaysStiffness =
        car.angle * w->wheelCollider()->steerAngle >= 0.0f
            ? 1.0f
            : 1.0f - Clamp01(car.tractionHelperStrength * std::fabs(car.angularVelo));
  }
}

void CheckStability(Vexa_CarControllerV3& car) {
  car.frontSlip = SidewaysSlip(car.FrontLeftWheelCollider) + SidewaysSlip(car.FrontRightWheelCollider);
  car.rearSlip = SidewaysSlip(car.RearLeftWheelCollider) + SidewaysSlip(car.RearRightWheelCollider);
  car.underSteering = std::fabs(car.frontSlip) >= car.ESPThreshold;
  car.overSteering = std::fabs(car.rearSlip) >= car.ESPThreshold;
  car.ESPAct = car.underSteering || car.overSteering;
}

void ApplyDriftYaw(Vexa_CarControllerV3& car, engine::Rigidbody& body) {
  if (!Grounded(car.RearLeftWheelCollider)) return;
  const float yaw = car.steerInput * car._gasInput() * static_cast<float>(car.direction);
  if (yaw != 0.0f) body.AddTorque(car.transform()->up() * yaw, engine::ForceMode::Acceleration);
}
