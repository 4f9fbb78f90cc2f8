#pragma once
// Car_Controller: the race kit's four-wheel car, on the vehicle root, with
// an engine::WheelCollider and a Wheels on each of four wheel objects
// (front-left, front-right, rear-left, rear-right).
//
// When it wakes: centre of mass from the tuning, drag 0.01, no angular
// drag; each wheel's suspension (mass 50, spring 25000, damper 2000); in a
// drift race no steer helper and no traction aid, and a front-driven car
// drives its rear wheels ("Setting propulsion to RWD for the drift race");
// the display gearbox; the engine sound playing and the nitro sound
// stopped; brake lights off; held (`controllable` false) when the scene has
// a race manager, until the race releases it.
//
// Each physics step (FixedUpdate), while `controllable`: motor torque on the
// driven wheels up to the speed limit (reverse torque from the brake while
// reversing), brake force and torque, handbrake on the rear, rolling
// resistance, the steer helper (all four wheels down), traction stiffness
// on the driven wheels, steering that narrows with speed, reversing and
// the speed limit, boost, slipstream and nitro; every step: the speed
// limiter, downforce, anti-roll bars, a yaw push from steer × throttle with
// the rear wheels down, `velocityDir`. Brake lights while brake > 0.3.
//
// At the start of each physics step, from the last world step's ground
// hits: the wheels' surfaces, the slide flag (rear-left tyre sideways slip
// past `sidewaySlipLimit`, read by drift scoring) and the penalty flag (the
// rear-right wheel on a penalty surface).
// Each frame (Update): the display gear and engine sound, the wheel models,
// slip flags and skid effects of the wheels, the rounded speed.
#include <array>

#include "vehicles/kit/kit_vehicle.h"

class Car_Controller final : public KitVehicle {
  ENGINE_COMPONENT(Car_Controller)
 public:
  // Wheel models (transforms) and wheel objects, FL, FR, RL, RR.
  engine::Ref<engine::Transform> FL_Wheel, FR_Wheel, RL_Wheel, RR_Wheel;
  engine::Ref<engine::WheelCollider> FL_WheelCollider, FR_WheelCollider, RL_WheelCollider,
      RR_WheelCollider;
  engine::Ref<engine::Transform> steeringWheel;  // cockpit model, optional
  // Built when the car wakes, in the order FL, FR, RL, RR.
  std::vector<engine::Ref<engine::Transform>> wheeltransformList;
  std::vector<engine::Ref<engine::WheelCollider>> wheelcolliderList;
  std::vector<engine::Ref<Wheels>> wheelsComponent;
  Propulsion _propulsion = Propulsion::RWD;  // the tuning's, RWD in a drift race

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  bool Driven(size_t wheel) const;
  // The wheels' surfaces, the slide flag and the penalty flag from the
  // ground hits of the last world step.
  void ReadDriftFlags();
  void AntiRoll(engine::WheelCollider* left, engine::WheelCollider* right);
  bool setUp_ = false;
};
