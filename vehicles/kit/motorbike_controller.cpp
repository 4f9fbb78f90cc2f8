/*
 * Runs a two-wheeled vehicle: Awake collects the wheels, FixedUpdate turns the driver's record
 * into torques, steering and forces, and Update handles sound, slip flags and the visible parts. A
 * BikeControl on the object takes over the nitro tank and scales the engine torque, and the shared
 * Nitro step is then left out. Physics steps work with the currentSpeed of the last Update and the
 * velocityDir from the end of the previous step, so the order of calls decides how old each value
 * is.
 */
#include "vehicles/kit/motorbike_controller.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/wheel_collider.h"
#include "engine/time/time.h"
#include "race/core/race_manager.h"
#include "vehicles/kit/bike_control.h"
#include "vehicles/kit/kit_rules.h"
#include "vehicles/kit/wheels.h"

// With a BikeControl the tank is its powerShift, 0 to 100. Writing nitroCapacity alone would not
// last, because FixedUpdate overwrites it from powerShift.
void Motorbike_Controller::SetNitro(float amount) {
  if (BikeControl* bike = bikeControl.Get())
    bike->powerShift = engine::Mathf::Clamp(amount, 0.0f, 100.0f);
  else
    nitroCapacity = engine::Mathf::Clamp01(amount / 100.0f);
}

void Motorbike_Controller::Awake() {
  wheeltransformList = {frontWheelTransform, rearWheelTransform};
  wheelcolliderList = {frontWheelCollider, rearWheelCollider};
  wheelsComponent.clear();
  for (const auto& ref : wheelcolliderList) {
    engine::WheelCollider* w = ref.Get();
    // A missing wheel still gets an empty entry, so the three lists share one index.
    wheelsComponent.emplace_back(w ? w->GetComponent<Wheels>() : nullptr);
  }
  if (!bikeControl) bikeControl = GetComponent<BikeControl>();
  SetUpCommon(150.0f, 60000.0f, 4500.0f, wheelsComponent);
  if (engine::Rigidbody* body = Body()) body->maxAngularVelocity = 2.0f;
  setUp_ = true;
}

void Motorbike_Controller::FixedUpdate() {
  if (!setUp_) return;
  engine::WheelCollider* front = frontWheelCollider.Get();
  engine::WheelCollider* rear = rearWheelCollider.Get();
  engine::Rigidbody* body = Body();
  if (!front || !rear || !body) return;
  // With a chassis, Lean sets the centre of mass, scaled by the vehicle's size; setting it here as
  // well could make the two undo each other every step.
  if (!chassis) ApplyCenterOfMass(tuning_.centerOfMass);
  for (const auto& ref : wheelsComponent)
    if (Wheels* w = ref.Get()) w->ReadSurface();
  usingNitro = input.boostInput > 1.0f;
  const float motor = motorInput(), brake = brakeInput(), steer = steerInput();
  KeepUpright();
  if (!controllable) {
    Hold({front, rear}, tuning_.brakeTorque);
    BrakeLights(false);
  } else {
    float torqueFactor = 1.0f;
    if (BikeControl* bike = bikeControl.Get()) {
      const RaceManager* race = RaceManager::instance.Get();
      torqueFactor =
          bike->Step(usingNitro, currentGear, currentSpeed,
                     race && race->raceState == RaceState::Racing, engine::Time::fixedDeltaTime);
      nitroActive = bike->boosting;
      nitroCapacity = bike->powerShift / 100.0f;
      // Does the part of Nitro that selects the top speed, since Nitro is not called for this
      // bike.
      topSpeed = nitroActive ? nitroTopSpeed : topspeedCache;
    }
    // `reversing` is still the previous step's value here. When it is set the brake acts as
    // throttle: half brake with torque 1000 gives -500 before the factor.
    if (currentSpeed <= speedLimit)
      rear->motorTorque =
          (reversing ? -tuning_.engineTorque * brake : tuning_.engineTorque * motor) * torqueFactor;
    // Divisor 3 softens the loss of steering: at top speed a maximum of 30 degrees drops to 25.
    currentSteerAngle = kit_rules::SteerAngle(tuning_.maxSteerAngle, currentSpeed, topSpeed, 3.0f);
    front->steerAngle = engine::Mathf::Clamp(currentSteerAngle * steer, -tuning_.maxSteerAngle,
                                             tuning_.maxSteerAngle);
    // Comes after the motor torque is set so that braking can cancel it. The body force is
    // constant, while the wheel torque follows the pedal.
    if (!reversing && brake > 0.0f) {
      body->AddForce(transform()->forward() * -tuning_.brakeForce);
      rear->brakeTorque = tuning_.brakeTorque * brake;
      rear->motorTorque = 0.0f;
    } else {
      rear->brakeTorque = 0.0f;
    }
    front->brakeTorque = 0.0f;
    RollingResistance();
    BrakeLights(brake > 0.3f);
    SteerHelp(front->isGrounded() && rear->isGrounded(), steerHelper);
    rear->sidewaysFriction.stiffness = traction + 1.0f;
    // Refreshes speedLimit for Boost and the limiter below. Nitro runs later, so a top speed it
    // changes reaches speedLimit in the next step.
    UpdateReversing(tuning_.maxReverseSpeed);
    Boost();
    Slipstream();
    if (!bikeControl) Nitro();
  }
  // Placed after the torque is written so that the cut stands, and outside the branch so that it
  // also covers a held bike.
  if (SpeedLimiter()) rear->motorTorque = 0.0f;
  Downforce();
  Lean();
  UpdateVelocityDir();
}

// Removes both the roll angle and the roll spin; clearing the angle alone would let the remaining
// spin tip the bike again. The body is not checked here, as FixedUpdate has already done so.
void Motorbike_Controller::KeepUpright() {
  engine::Rigidbody* body = Body();
  const engine::Vector3 e = engine::Quat::EulerAngles(body->rotation());
  if (e.z != 0.0f) body->SetRotation(engine::Quat::Euler(e.x, e.y, 0.0f));
  // No spin about the bike's own forward axis.
  const engine::Vector3 forward = transform()->forward();
  const engine::Vector3 w = body->angularVelocity();
  const float roll = engine::Vec3::Dot(w, forward);
  if (roll != 0.0f) body->SetAngularVelocity(w - forward * roll);
}

void Motorbike_Controller::Lean() {
  engine::GameObject* model = chassis.Get();
  engine::Rigidbody* body = Body();
  // A frozen lean also leaves the centre of mass as it was.
  if (!model || leanFrozen) return;
  const float yawRate = transform()->InverseTransformDirection(body->angularVelocity()).y;  // rad/s
  const float d = velocityDir.z > 0.0f ? -1.0f : 1.0f;
  const float target = d * yawRate * tuning_.leanAmount;
  // Only the model tilts. A yaw rate of 0.5 rad/s with leanAmount 60 gives a target of 30 degrees,
  // negative when moving forward. With dt 0.02 and damping 2.5, each step closes 5% of the gap, so
  // the first adds 1.5 degrees.
  lean = engine::Mathf::Clamp(
      engine::Mathf::Lerp(lean, target, engine::Time::fixedDeltaTime * tuning_.leanDamping),
      -tuning_.maxLeanAngle, tuning_.maxLeanAngle);
  engine::Transform* t = model->transform();
  t->SetLocalEulerAngles({0.0f, t->localEulerAngles().y, lean});
  const engine::Vector3 s = transform()->localScale();
  const engine::Vector3& c = tuning_.centerOfMass;
  ApplyCenterOfMass({c.x * s.x, c.y * s.y, c.z * s.z});
}

void Motorbike_Controller::Update() {
  if (!setUp_) return;
  const engine::WheelCollider* front = frontWheelCollider.Get();
  GearsAndSound(front && front->rpm() > 0.0f, true);
  SlipFlags(wheelsComponent, tuning_);
  for (const auto& ref : wheelsComponent)
    if (Wheels* wheel = ref.Get()) wheel->FrameStep();
  // The wheel models copy the colliders' poses; a wheel lacking either one is skipped.
  for (size_t i = 0; i < wheelcolliderList.size() && i < wheeltransformList.size(); ++i) {
    const engine::WheelCollider* c = wheelcolliderList[i].Get();
    engine::Transform* model = wheeltransformList[i].Get();
    if (!c || !model) continue;
    engine::Vector3 p;
    engine::Quaternion q;
    c->GetWorldPose(p, q);
    model->SetPositionAndRotation(p, q);
  }
  if (engine::Transform* bars = handlebars.Get(); bars && front)
    bars->SetLocalEulerAngles({0.0f, front->steerAngle, 0.0f});
  // Measured last, so the gears and engine sound above used the previous frame's speed, and the
  // physics steps before the next Update share this value.
  UpdateSpeed();
}
