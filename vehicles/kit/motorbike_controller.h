#pragma once
// Motorbike_Controller: the race kit's motorbike, on the vehicle root, with
// an engine::WheelCollider and a Wheels on its front and rear wheel
// objects; the rear wheel drives, the front one steers. The body never
// rolls: its roll is taken out every physics step (the bike stands on two
// ray-cast wheels), so it stays upright while the visual `chassis` (with
// the rider) leans into turns, and a bike knocked onto its side is upright
// again at the next step.
//
// When it wakes: as Car_Controller, with the suspension at mass 150,
// spring 60000, damper 4500, and the body's angular speed held to 2 rad/s.
// Each physics step, while `controllable`: rear motor torque up to the
// speed limit, steering narrowing with speed (lerp over three times the top
// speed), brake force and rear brake torque, rolling resistance, the steer
// helper (both wheels down, factor `steerHelper`), rear traction, reversing
// (limit `maxReverseSpeed`, 10 by default), boost, slipstream and nitro
// (BikeControl's, where the bike carries one); every step: the speed
// limiter, downforce, the lean, `velocityDir`. Brake lights while
// brake > 0.3, as on the car.
// Each frame: display gear and engine sound (volume 0.4 outside `Racing`),
// slip flags and surfaces, wheel models, handlebars, rounded speed. A
// motorbike has no penalty flag and scores no drift.
//
// Lean: lean = clamp(lerp(lean, d × yaw rate × leanAmount, dt × leanDamping),
// ±maxLeanAngle), d = −1 moving forward else 1; the chassis takes it as its
// roll. Not while `leanFrozen` (a replay or ghost plays the recorded lean).
#include "vehicles/kit/kit_vehicle.h"

class BikeControl;

class Motorbike_Controller final : public KitVehicle {
  ENGINE_COMPONENT(Motorbike_Controller)
 public:
  engine::Ref<engine::Transform> frontWheelTransform, rearWheelTransform;
  engine::Ref<engine::WheelCollider> frontWheelCollider, rearWheelCollider;
  engine::Ref<engine::GameObject> chassis;    // the leaning body with the rider
  engine::Ref<engine::Transform> handlebars;  // turns with the steer angle
  std::vector<engine::Ref<engine::Transform>> wheeltransformList;  // front, rear
  std::vector<engine::Ref<engine::WheelCollider>> wheelcolliderList;
  std::vector<engine::Ref<Wheels>> wheelsComponent;
  engine::Ref<BikeControl> bikeControl;  // found on this object when unset
  float lean = 0.0f;                     // degrees, the chassis' roll
  bool leanFrozen = false;               // set by the recorders while they play the bike

  bool ScoresDrift() const override { return false; }
  bool HasHandbrake() const override { return false; }
  bool OnPenaltySurface() const override { return false; }
  void SetNitro(float amount) override;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void KeepUpright();
  void Lean();
  bool setUp_ = false;
};
