/*
 * Drives a four-wheeled car from the input and tuning it inherits. Awake copies the wheel
 * references into lists that share one index order, and the physics step and frame update do
 * nothing until it has finished. FixedUpdate turns input into torques, brakes and steering in an
 * order where later writes override earlier ones; Update then carries the wheel poses to the
 * models and runs the gears, sound and slip effects.
 */
#include "vehicles/kit/car_controller.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/wheel_collider.h"
#include "engine/time/time.h"
#include "race/core/race_manager.h"
#include "vehicles/kit/kit_rules.h"
#include "vehicles/kit/wheels.h"

namespace {
// The order matters: Driven tells front from rear by comparing an index with kFR and kRL.
constexpr size_t kFL = 0, kFR = 1, kRL = 2, kRR = 3;

std::array<engine::WheelCollider*, 4> Colliders(
    const std::vector<engine::Ref<engine::WheelCollider>>& list) {
  std::array<engine::WheelCollider*, 4> w{};
  for (size_t i = 0; i < 4 && i < list.size(); ++i) w[i] = list[i].Get();
  return w;
}

// Suspension travel 0 (compressed) .. 1 (extended, or in the air).
float Travel(const engine::WheelCollider& wheel) {
  engine::WheelHit hit;
  // A wheel in the air counts as fully extended; the distance check also keeps the division below
  // from dividing by zero.
  if (!wheel.GetGroundHit(hit) || wheel.suspensionDistance <= 0.0f) return 1.0f;
  const float y = wheel.transform()->InverseTransformPoint(hit.point).y;
  // With centre 0, radius 0.34 and distance 0.2, a hit at y -0.44 gives (0 + 0.44 - 0.34) / 0.2 =
  // 0.5.
  return (wheel.center.y - y - wheel.radius) / wheel.suspensionDistance;
}
}  // namespace

bool Car_Controller::Driven(size_t wheel) const {
  switch (_propulsion) {
    case Propulsion::FWD:
      return wheel <= kFR;
    case Propulsion::AWD:
      return true;
    case Propulsion::RWD:
    default:
      return wheel >= kRL;
  }
}

void Car_Controller::Awake() {
  wheeltransformList = {FL_Wheel, FR_Wheel, RL_Wheel, RR_Wheel};
  wheelcolliderList = {FL_WheelCollider, FR_WheelCollider, RL_WheelCollider, RR_WheelCollider};
  wheelsComponent.clear();
  // A missing collider still adds a null entry, so index 2 stays the rear-left wheel.
  for (const auto& ref : wheelcolliderList) {
    engine::WheelCollider* w = ref.Get();
    wheelsComponent.emplace_back(w ? w->GetComponent<Wheels>() : nullptr);
  }
  _propulsion = tuning_._propulsion;
  SetUpCommon(50.0f, 25000.0f, 2000.0f, wheelsComponent);
  if (const RaceManager* race = RaceManager::instance.Get();
      race && race->raceType == RaceType::Drift) {
    steerHelper = 0.0f;
    traction = 0.0f;
    if (_propulsion == Propulsion::FWD) {
      // An AWD car keeps all four wheels driven. The change is to the member; tuning_ keeps its
      // own value.
      _propulsion = Propulsion::RWD;
      engine::Log::Info("Setting propulsion to RWD for the drift race");
    }
  }
  setUp_ = true;
}

void Car_Controller::FixedUpdate() {
  if (!setUp_) return;
  const std::array<engine::WheelCollider*, 4> w = Colliders(wheelcolliderList);
  for (engine::WheelCollider* c : w)
    if (!c) return;
  engine::Rigidbody* body = Body();
  if (!body) return;
  ApplyCenterOfMass(tuning_.centerOfMass);
  ReadDriftFlags();
  usingNitro = input.boostInput > 1.0f;
  const float motor = motorInput(), brake = brakeInput(), steer = steerInput(),
              handbrake = handbrakeInput();
  if (!controllable) {
    Hold({w.begin(), w.end()}, tuning_.brakeTorque);
    BrakeLights(false);
  } else {
    // Drive.
    if (currentSpeed <= speedLimit)
      for (size_t i = 0; i < 4; ++i)
        if (Driven(i))
          w[i]->motorTorque =
              reversing ? -tuning_.engineTorque * brake : tuning_.engineTorque * motor;
    // Brakes.
    if (!reversing && brake > 0.0f && handbrake < 0.1f) {
      // This push on the body does not depend on how far the brake is pressed; the wheel torque
      // below does.
      body->AddForce(transform()->forward() * -tuning_.brakeForce);
      for (size_t i = 0; i < 4; ++i)
        if (Driven(i)) {
          w[i]->brakeTorque = tuning_.brakeTorque * brake;
          // Undoes the torque the drive block has just set, so the brake wins when gas and brake
          // are held together.
          w[i]->motorTorque = 0.0f;
        }
    } else {
      // Reached with no brake, while reversing (the brake is the throttle then) or with the
      // handbrake at 0.1 or more. It has to run before the handbrake block, or it would wipe the
      // rear torque set there.
      for (engine::WheelCollider* c : w) c->brakeTorque = 0.0f;
    }
    if (handbrake > 0.0f) {
      w[kRL]->brakeTorque = handbrake * tuning_.handbrakeTourque;
      w[kRR]->brakeTorque = handbrake * tuning_.handbrakeTourque;
    }
    RollingResistance();
    BrakeLights(brake > 0.3f);
    // Steer helper and traction.
    bool allDown = true;
    for (engine::WheelCollider* c : w) allDown = allDown && c->isGrounded();
    SteerHelp(allDown, steerHelper * 0.5f);
    for (size_t i = 0; i < 4; ++i)
      if (Driven(i)) w[i]->sidewaysFriction.stiffness = traction + 1.0f;
    // Steering.
    currentSteerAngle = kit_rules::SteerAngle(tuning_.maxSteerAngle, currentSpeed, topSpeed, 2.0f);
    const float angle = engine::Mathf::Clamp(currentSteerAngle * steer, -tuning_.maxSteerAngle,
                                             tuning_.maxSteerAngle);
    w[kFL]->steerAngle = angle;
    w[kFR]->steerAngle = angle;
    UpdateReversing(tuning_.maxReverseSpeed);
    if (engine::Transform* sw = steeringWheel.Get())
      sw->SetLocalRotation(engine::Quat::Slerp(sw->localRotation(),
                                               engine::Quat::Euler(10.0f, 0.0f, -2.0f * angle),
                                               5.0f * engine::Time::fixedDeltaTime));
    Boost();
    Slipstream();
    Nitro();
  }
  // Every step.
  if (SpeedLimiter())
    for (size_t i = 0; i < 4; ++i)
      if (Driven(i)) w[i]->motorTorque = 0.0f;
  // From here down the forces also act on a car that is being held.
  Downforce();
  AntiRoll(w[kFL], w[kFR]);
  AntiRoll(w[kRL], w[kRR]);
  // Half steer at full throttle gives 0.5 * 1 * 5000 = 2500 about the car's own up axis; with no
  // throttle there is no push.
  if (w[kRL]->isGrounded() && w[kRR]->isGrounded() && currentSpeed > 5.0f)
    body->AddRelativeTorque({0.0f, steer * motor * 5000.0f, 0.0f});
  UpdateVelocityDir();
}

void Car_Controller::ReadDriftFlags() {
  for (const auto& ref : wheelsComponent)
    if (Wheels* w = ref.Get()) w->ReadSurface();
  const Wheels* rl = wheelsComponent.size() > kRL ? wheelsComponent[kRL].Get() : nullptr;
  // The rear-left tyre stands for the whole car: with it in the air the car is not sliding,
  // whatever the other wheels do.
  sliding_ = rl && rl->grounded && std::fabs(rl->wheelHit.sidewaysSlip) > tuning_.sidewaySlipLimit;
  const Wheels* rr = wheelsComponent.size() > kRR ? wheelsComponent[kRR].Get() : nullptr;
  onPenaltySurface = rr && rr->wheelOnPenaltySurface;
}

void Car_Controller::AntiRoll(engine::WheelCollider* left, engine::WheelCollider* right) {
  engine::Rigidbody* body = Body();
  if (!body || tuning_.antiRollAmount <= 0.0f) return;
  // In a lean to the left, travel might be 0.2 left and 0.8 right, so force is -0.6 *
  // antiRollAmount: the left side is pushed up and the right side down, which levels the car.
  // Equal travel gives no force.
  const float force = (Travel(*left) - Travel(*right)) * tuning_.antiRollAmount;
  if (left->isGrounded())
    body->AddForceAtPosition(left->transform()->up() * -force, left->transform()->position());
  if (right->isGrounded())
    body->AddForceAtPosition(right->transform()->up() * force, right->transform()->position());
}

void Car_Controller::Update() {
  if (!setUp_) return;
  const engine::WheelCollider* fl = FL_WheelCollider.Get();
  GearsAndSound(fl && fl->rpm() > 0.0f, false);
  for (size_t i = 0; i < wheelcolliderList.size() && i < wheeltransformList.size(); ++i) {
    // The two lists are paired by index; a missing collider or model skips just that wheel.
    const engine::WheelCollider* c = wheelcolliderList[i].Get();
    engine::Transform* model = wheeltransformList[i].Get();
    if (!c || !model) continue;
    engine::Vector3 p;
    engine::Quaternion q;
    c->GetWorldPose(p, q);
    model->SetPositionAndRotation(p, q);
  }
  SlipFlags(wheelsComponent, tuning_);
  for (const auto& ref : wheelsComponent)
    if (Wheels* wheel = ref.Get()) wheel->FrameStep();
  UpdateSpeed();
}
