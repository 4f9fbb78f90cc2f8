#pragma once
// A vehicle as the recorders see it: its root transform, its physics body
// and its vehicle controller (Vexa_CarControllerV3, or the race kit's
// Car_Controller / Motorbike_Controller). Recording reads one
// VehicleState from them; playback writes one back
// (SetVehicleStateFromReplayFrame). A vehicle without a controller records
// nothing.
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "race/replay/vehicle_state.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/kit/kit_vehicle.h"

class RecordedVehicle {
 public:
  // Binds to the racer's root object; false when it has no vehicle controller.
  bool Bind(engine::GameObject* racer);
  engine::GameObject* racer() const;
  bool bound() const { return static_cast<bool>(car_) || static_cast<bool>(kit_); }

  // One frame of the vehicle now; false when the vehicle is gone.
  bool Capture(VehicleState& out) const;

  // Puts the vehicle in `state`. With `normalSpeed` the body stays dynamic
  // and moves on from the pose with the recorded velocities; otherwise it is
  // kinematic and only shown there. The inputs go to the controller, which
  // is set to take them from outside (`externalController`); `release`
  // also sets its `canControl` (the ghost drives as a released car).
  void Apply(const VehicleState& state, bool normalSpeed, bool release) const;

  // Headless playback: the controller's own physics step, its wheels and its
  // driver's path agent are switched off (false) or back on; the body is
  // then placed and nothing else moves it.
  void SetControllerRunning(bool running) const;

 private:
  engine::Ref<engine::GameObject> object_;
  engine::Ref<engine::Rigidbody> body_;
  engine::Ref<Vexa_CarControllerV3> car_;
  engine::Ref<KitVehicle> kit_;
};
