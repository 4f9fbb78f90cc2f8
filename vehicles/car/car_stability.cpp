/*
 * Applies the driving aids of one physics step: anti-roll bars, steering and traction helpers,
 * stability flags and drift yaw. Each takes the step's CarStep, with its wheels, body and
 * directions, and answers with forces, torque or velocity on the body, or with fields on the car.
 * The steering helper also carries state between steps, in its two helper frames and
 * `oldRotation`. Missing wheels are handled in each function, by leaving early, skipping them or
 * counting their slip as zero.
 */
#include "vehicles/car/car_stability.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/car/vexa_wheel_collider.h"

using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

namespace {

// One wheel of the bars: whether it touches the ground, and then its
// object's world position (read once for the travel and the pushes) and its
// travel (1 when off the ground or without a physics wheel).
struct BarWheel {
  bool grounded = false;
  Vector3 position{0.0f};
  float travel = 1.0f;
};

// Travel of a wheel from its contact point's height below the wheel
// object, measured along the car's up (wheel objects sit square on the
// body; the physics wheel ignores scale).
BarWheel ReadBarWheel(const Vexa_WheelCollider* w, const Vector3& up) {
  // The wheel must not be null; ApplyAntiRollBars checks all four first. An airborne wheel keeps a
  // zero position, which PushPair does not read.
  BarWheel b;
  b.grounded = w->isGrounded();
  if (!b.grounded) return b;
  b.position = w->transform()->position();
  const engine::WheelCollider* wc = w->wheelCollider();
  if (!wc) return b;
  const float localY = engine::Vec3::Dot(w->groundHit().point - b.position, up);
  b.travel = SuspensionTravel(localY, wc->center.y, wc->radius, wc->suspensionDistance);
  return b;
}

// The bars' pushes of one step, handed to the body together in the order
// they were made.
struct BarPushes {
  // Eight slots fit exactly the four pairs of ApplyAntiRollBars, two pushes each. Add does not
  // check the bound, so a further pair needs larger arrays.
  Vector3 forces[8];
  Vector3 points[8];
  int count = 0;
  void Add(const Vector3& force, const Vector3& point) {
    forces[count] = force;
    points[count] = point;
    ++count;
  }
};

// Pushes one wheel of a pair down and the other up, each where it touches
// the ground.
void PushPair(BarPushes& pushes, const Vector3& carUp, const BarWheel& down, const BarWheel& up,
              float force) {
  // A negative force swaps the roles, so callers pass the signed travel difference without sorting
  // the wheels.
  if (force == 0.0f) return;
  if (down.grounded) pushes.Add(carUp * -force, down.position);
  if (up.grounded) pushes.Add(carUp * force, up.position);
}

float SidewaysSlip(const Vexa_WheelCollider* w) {
  return w && w->isGrounded() ? w->groundHit().sidewaysSlip : 0.0f;
}

float SteerOf(const Vexa_WheelCollider* w) {
  return w && w->wheelCollider() ? w->wheelCollider()->steerAngle : 0.0f;
}

engine::Transform* HelperFrame(Vexa_CarControllerV3& car, const char* name, const Vector3& at) {
  engine::GameObject* go = engine::GameObject::Create(name, *car.gameObject()->scene());
  go->transform()->SetParent(car.transform(), false);
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalScale({0.1f, 0.1f, 3.0f});
  return go->transform();
}

}  // namespace

engine::Quaternion YawTurn(float degrees) {
  // AngleAxis's own numbers; the unit axis (0, 1, 0) needs no normalising.
  const float half = degrees * engine::Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  // The scalar part comes first: 90 degrees gives about (0.707, 0, 0.707, 0).
  return engine::Quaternion(std::cos(half), 0.0f * s, 1.0f * s, 0.0f * s);
}

float SuspensionTravel(float contactLocalY, float centerY, float radius, float distance) {
  // Written as a negated test so that a NaN distance also counts as fully extended.
  if (!(distance > 0.0f)) return 1.0f;
  // 0 is fully compressed and 1 fully extended: contact at -0.45, centre 0, radius 0.35 and
  // distance 0.2 give (0.45 - 0.35) / 0.2 = 0.5.
  return (-(contactLocalY - centerY) - radius) / distance;
}

void ApplyAntiRollBars(const Vexa_CarControllerV3& car, const CarStep& s) {
  if (!s.frontLeft || !s.frontRight || !s.rearLeft || !s.rearRight) return;
  const BarWheel fl = ReadBarWheel(s.frontLeft, s.up), fr = ReadBarWheel(s.frontRight, s.up);
  const BarWheel rl = ReadBarWheel(s.rearLeft, s.up), rr = ReadBarWheel(s.rearRight, s.up);
  BarPushes pushes;
  // With travels 0.8 left and 0.3 right and a strength of 5000, the force is 2500: the extended
  // left side is pushed down and the compressed right side up, against the roll.
  PushPair(pushes, s.up, fl, fr, (fl.travel - fr.travel) * car.tuning().antiRollFrontHorizontal);
  PushPair(pushes, s.up, rl, rr, (rl.travel - rr.travel) * car.tuning().antiRollRearHorizontal);
  const float vertical = (fl.travel - rl.travel) * car.tuning().antiRollVertical;
  if (vertical != 0.0f) {
    PushPair(pushes, s.up, fl, rl, vertical);
    PushPair(pushes, s.up, fr, rr, vertical);
  }
  s.body->AddForcesAtPositions(pushes.forces, pushes.points, pushes.count);
}

void UpdateDriftValues(Vexa_CarControllerV3& car, const CarStep& s) {
  const float slip = SidewaysSlip(s.rearRight);
  // A slip of 0.4 counts as drifting and, above 10 km/h, gives a drift angle of 0.3; the sign
  // shows the side.
  car.driftingNow = std::fabs(slip) > 0.25f;
  car.driftAngle = car.speed > 10.0f ? 0.75f * slip : 0.0f;
}

void ApplySteeringHelper(Vexa_CarControllerV3& car, const CarStep& s) {
  engine::Transform* vel = car.velocityDirection.Get();
  engine::Transform* steer = car.steeringDirection.Get();
  // The first call only makes the two frames; steering help begins on the next step.
  if (!vel || !steer) {
    car.steeringDirection = HelperFrame(car, "Steering Direction", {1.0f, 2.0f, 0.0f});
    car.velocityDirection = HelperFrame(car, "Velocity Direction", {-1.0f, 2.0f, 0.0f});
    return;
  }
  // One airborne wheel cancels the help. `oldRotation` then keeps its old value, so after a jump
  // that turned the car by 10 degrees or more, the first grounded step skips the velocity turn.
  for (const Vexa_WheelCollider* w : {s.frontLeft, s.frontRight, s.rearLeft, s.rearRight})
    if (w && !w->isGrounded()) return;
  for (const auto& ref : car.ExtraRearWheelsCollider)
    if (const Vexa_WheelCollider* w = ref.Get(); w && !w->isGrounded()) return;
  engine::Rigidbody& body = *s.body;
  engine::Transform* self = car.transform();
  const float forwardSpeed = engine::Vec3::Dot(s.velocity, s.forward);
  const float yawRate = body.angularVelocity().y;
  // Yaw rate in degrees per second, fading out below 1 m/s and reversed when rolling backwards.
  // 0.5 rad/s at 10 m/s gives about 28.6, so the target below is about 9.5 degrees.
  car.velocityAngle = yawRate * Clamp(forwardSpeed, -1.0f, 1.0f) * 57.29578f;
  const engine::Quaternion velTarget = YawTurn(Clamp(car.velocityAngle / 3.0f, -45.0f, 45.0f));
  const engine::Quaternion velRot =
      engine::Quat::Lerp(vel->localRotation(), velTarget, 20.0f * s.dt);
  const engine::Quaternion steerRot = YawTurn(SteerOf(s.frontLeft));
  vel->SetLocalRotation(velRot);
  steer->SetLocalRotation(steerRot);
  // Both rotations are pure yaw, so comparing their y parts tells which side the steering lies on
  // without any Euler wrap-around.
  const float sign = steerRot.y > velRot.y ? 1.0f : -1.0f;
  const float a = engine::Quat::Angle(velRot, steerRot);
  // `Angle` has no sign, hence the separate factor. Strength 0.1, 30 degrees apart and 10 m/s or
  // more give 0.1 × 30 × 10 / 600 = 0.05 rad/s, added each step whatever the mass.
  const float yaw = car.tuning().steerHelperAngularVelStrength * sign * a *
                    Clamp(forwardSpeed, -10.0f, 10.0f) / 600.0f;
  if (yaw != 0.0f) body.AddTorque(s.up * yaw, engine::ForceMode::VelocityChange);
  // The Euler yaw alone (the same value as eulerAngles().y).
  const float heading = engine::Quat::EulerYaw(self->rotation());
  // Skips sudden jumps, including the wrap from 359 to 1, which would otherwise read as a turn of
  // -358 degrees.
  if (std::fabs(car.oldRotation - heading) < 10.0f) {
    const float turn =
        (heading - car.oldRotation) * car.tuning().steerHelperLinearVelStrength * 0.5f;
    // Swings the velocity after the heading by part of the turn: 2 degrees at strength 0.5 turns
    // it by 0.5 degrees.
    if (turn != 0.0f) body.SetVelocity(engine::Quat::Rotate(YawTurn(turn), body.velocity()));
  }
  car.oldRotation = heading;
}

void ApplyTractionHelper(Vexa_CarControllerV3& car, const CarStep& s) {
  const Vector3 up = s.up;
  Vector3 v = s.velocity;
  // Only motion in the car's own plane matters, so falling or bouncing does not change the angle.
  v -= up * engine::Vec3::Dot(v, up);
  v = engine::Vec3::Normalized(v);
  // Rounding can push the product just past 1, where asin would return NaN.
  const float d = Clamp(engine::Vec3::Dot(engine::Vec3::Cross(s.forward, v), up), -1.0f, 1.0f);
  car.angle = -std::asin(d);
  car.angularVelo = s.body->angularVelocity().y;
  for (Vexa_WheelCollider* w : {s.frontLeft, s.frontRight}) {
    if (!w || !w->wheelCollider()) continue;
    // Grip is reduced only while the steering and the slide angle have opposite signs: strength
    // 0.1 at 2 rad/s leaves 0.8, and it cannot fall below 0.
    w->tractionHelpedSidewaysStiffness =
        car.angle * w->wheelCollider()->steerAngle >= 0.0f
            ? 1.0f
            : 1.0f - Clamp01(car.tuning().tractionHelperStrength * std::fabs(car.angularVelo));
  }
}

void CheckStability(Vexa_CarControllerV3& car, const CarStep& s) {
  // Slips are summed with their signs, so opposite slips on the two sides cancel out.
  car.frontSlip = SidewaysSlip(s.frontLeft) + SidewaysSlip(s.frontRight);
  car.rearSlip = SidewaysSlip(s.rearLeft) + SidewaysSlip(s.rearRight);
  car.underSteering = std::fabs(car.frontSlip) >= car.tuning().ESPThreshold;
  car.overSteering = std::fabs(car.rearSlip) >= car.tuning().ESPThreshold;
  car.ESPAct = car.underSteering || car.overSteering;
}

void ApplyDriftYaw(const Vexa_CarControllerV3& car, const CarStep& s) {
  if (!s.rearLeft || !s.rearLeft->isGrounded()) return;
  // `direction` flips the turn along with the driving direction, and without gas there is no
  // torque.
  const float yaw = car.input.steerInput * s.gas * static_cast<float>(car.direction);
  if (yaw != 0.0f) s.body->AddTorque(s.up * yaw, engine::ForceMode::Acceleration);
}
