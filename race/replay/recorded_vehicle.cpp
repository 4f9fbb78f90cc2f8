/*
 * Ties the recorders to a vehicle's body and controller, whichever of two controller types it has.
 * Bind looks the parts up once; Capture then reads pose, velocities and inputs into a frame, and
 * Apply writes the same values back. The references are looked at anew on each call, because the
 * vehicle may be destroyed between frames.
 */
#include "race/replay/recorded_vehicle.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/wheel_collider.h"
#include "vehicles/car/vexa_car_controller.h"

bool RecordedVehicle::Bind(engine::GameObject* racer) {
  object_ = racer;
  car_ = racer ? racer->GetComponent<Vexa_CarControllerV3>() : nullptr;
  // The kit controller is looked up only when there is no car controller, so at most one of the
  // two is set and the car takes precedence.
  kit_ = racer && !car_ ? racer->GetComponent<KitVehicle>() : nullptr;
  // Cleared first, so that binding again cannot keep the body of an earlier vehicle.
  body_ = nullptr;
  // The body named by the controller wins; otherwise the one on the root object is used, which may
  // be null.
  if (Vexa_CarControllerV3* car = car_.Get())
    body_ = car->rigid ? car->rigid : racer->GetComponent<engine::Rigidbody>();
  if (KitVehicle* kit = kit_.Get())
    body_ = kit->rigid ? kit->rigid : racer->GetComponent<engine::Rigidbody>();
  return bound();
}

engine::GameObject* RecordedVehicle::racer() const { return object_.Get(); }

bool RecordedVehicle::Capture(VehicleState& out) const {
  const Vexa_CarControllerV3* car = car_.Get();
  const KitVehicle* kit = kit_.Get();
  const engine::GameObject* object = object_.Get();
  // Past this check one controller exists, so `kit` can be used below whenever `car` is null.
  if ((!car && !kit) || !object) return false;
  const engine::Transform* t = object->transform();
  out.Position = t->position();
  out.Rotation = t->rotation();
  if (const engine::Rigidbody* body = body_.Get()) {
    out.Velocity = body->velocity();
    out.AngularVelocity = body->angularVelocity();
  } else {
    // Without a body the velocities are written as zero, so the frame holds no leftover values
    // from the caller.
    out.Velocity = out.AngularVelocity = engine::Vec3::zero;
  }
  const VehicleInput& in = car ? car->input : kit->input;
  out.Throttle = in.gasInput;
  out.Brake = in.brakeInput;
  // A motorbike has no handbrake: 0 is recorded.
  out.Handbrake = kit && !kit->HasHandbrake() ? 0.0f : in.handbrakeInput;
  out.Steer = in.steerInput;
  return true;
}

// The pose is applied even when no controller is bound; only a missing root object makes this do
// nothing. Inputs are written along with the pose so that the controller acts on what the driver
// did at that frame.
void RecordedVehicle::Apply(const VehicleState& s, bool normalSpeed, bool release) const {
  engine::GameObject* object = object_.Get();
  if (!object) return;
  engine::Rigidbody* body = body_.Get();
  if (body) {
    // Placed through the body either way: a kinematic body follows it as
    // well, and its parts keep their places on it.
    body->isKinematic = !normalSpeed;
    body->SetPosition(s.Position);
    body->SetRotation(s.Rotation);
    body->SetVelocity(s.Velocity);
    body->SetAngularVelocity(s.AngularVelocity);
  } else {
    object->transform()->SetPositionAndRotation(s.Position, s.Rotation);
  }
  if (Vexa_CarControllerV3* car = car_.Get()) {
    car->externalController = true;
    // With `release` false the flag keeps its present value; it is not cleared.
    if (release) car->canControl = true;
    car->input.gasInput = s.Throttle;
    car->input.brakeInput = s.Brake;
    car->input.handbrakeInput = s.Handbrake;
    car->input.steerInput = s.Steer;
  }
  if (KitVehicle* kit = kit_.Get()) {
    kit->externalController = true;
    if (release) kit->controllable = true;
    kit->input.gasInput = s.Throttle;
    kit->input.brakeInput = s.Brake;
    kit->input.handbrakeInput = s.Handbrake;
    kit->input.steerInput = s.Steer;
  }
}

// Outside control is switched on in both directions: passing true restarts the controller's step
// but does not hand the inputs back to the driver.
void RecordedVehicle::SetControllerRunning(bool running) const {
  if (Vexa_CarControllerV3* car = car_.Get()) {
    car->externalController = true;
    car->SetEnabled(running);
  }
  if (KitVehicle* kit = kit_.Get()) {
    kit->externalController = true;
    kit->SetEnabled(running);
  }
  // The wheels' ground rays and the driver's path agent serve the
  // controller's step only.
  if (engine::GameObject* object = object_.Get()) {
    for (engine::WheelCollider* wheel :
         object->GetComponentsInChildren<engine::WheelCollider>(true))
      wheel->SetEnabled(running);
    for (engine::NavMeshAgent* agent : object->GetComponentsInChildren<engine::NavMeshAgent>(true))
      agent->SetEnabled(running);
  }
}
