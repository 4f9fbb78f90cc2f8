#pragma once
// KitVehicle: what the race kit's two controllers (Car_Controller,
// Motorbike_Controller) share: the tuning and its run-time copies, the
// driver's record, the display gearbox and rounded speed, nitro, boost,
// slipstream, speed limiter, downforce, rolling resistance, the steer
// helper, engine and nitro sounds, brake lights, crash sounds, and the
// race's view of the vehicle (RaceVehicle) and the player's
// (KitDrivenVehicle).
//
// Drivers write `input` (vehicle_input.h): the computer in the input phase
// of each physics step (EarlyFixedUpdate), the player's PlayerControl once
// a frame (ApplyDriverInputs); the vehicle reads it in its FixedUpdate, so
// the order the components were added in does not matter. The record's
// gas is the motor input (0..1), a boost above 1 requests nitro.
//
// While `controllable` is false (on the grid, after the finish) the wheels
// get no motor torque and hold with full brake torque: torques stay on a
// wheel until rewritten, so a car stopped by the race would otherwise keep
// driving on its last throttle.
#include <functional>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/behaviour.h"
#include "race/core/race_vehicle.h"
#include "vehicles/car/vehicle_input.h"
#include "vehicles/input/kit_driver_inputs.h"
#include "vehicles/kit/kit_tuning.h"

namespace engine {
class AudioSource;
class WheelCollider;
}  // namespace engine
class Wheels;

class KitVehicle : public engine::Behaviour, public RaceVehicle, public KitDrivenVehicle {
 public:
  // --- Tuning: read-only while the vehicle drives (the builder sets it
  // before the vehicle wakes).
  const KitTuning& tuning() const { return tuning_; }
  void SetTuning(const KitTuning& t) { tuning_ = t; }

  // --- Links (the builder fills them) ---
  engine::Ref<engine::Rigidbody> rigid;  // found on this object when unset
  engine::Ref<engine::GameObject> brakelightGroup, nitroGroup;
  engine::Ref<engine::AudioSource> engineAudioSource, nitroAudioSource;

  // --- Driver ---
  VehicleInput input;
  bool controllable = true;  // false when the scene has a race manager, until the start
  bool externalController = false;

  // --- State ---
  float currentSpeed = 0.0f;  // rounded speed in the speed unit, never negative
  int currentGear = 1;
  std::vector<float> gearSpeeds;
  float currentSteerAngle = 0.0f;
  bool reversing = false;
  bool usingNitro = false;  // nitro requested this step (input.boostInput > 1)
  bool nitroActive = false;
  float nitroCapacity = 1.0f;  // 0..1
  float topSpeed = 150.0f, topspeedCache = 150.0f, nitroTopSpeed = 170.0f, speedLimit = 150.0f;
  float steerHelper = 0.8f, traction = 0.5f;
  engine::Vector3 velocityDir{0.0f};  // body velocity in the vehicle's axes
  float currentRotation = 0.0f;       // heading last seen by the steer helper
  bool onPenaltySurface = false;
  bool brakeLightsOn = false;

  // Driver inputs, clamped.
  float motorInput() const;
  float brakeInput() const;
  float steerInput() const;
  float handbrakeInput() const;

  // The car has a handbrake, the motorbike none.
  virtual bool HasHandbrake() const { return true; }

  // --- KitDrivenVehicle (the player's PlayerControl) ---
  void ApplyDriverInputs(const KitDriverInputs& in) override;

  // --- RaceVehicle ---
  bool CanControl() const override { return controllable; }
  void SetCanControl(bool value) override { controllable = value; }
  void SetExternalController(bool value) override { externalController = value; }
  void SetBrakeInput(float value) override;
  float SpeedKmh() const override;
  float SpeedTrapMph() const override { return currentSpeed; }
  engine::Vector3 BodyVelocity() const override;
  void Teleport(const engine::Vector3& position, const engine::Quaternion& rotation) override;
  void MuteSounds() override;
  // The nitro tank from 0 to 100 (the rewarded nitro refill fills it).
  void SetNitro(float amount) override;
  RacerControl* AddComputerDriver() override;
  RacerControl* AddPlayerDriver() override;
  bool ReportsSlide() const override { return true; }
  bool SlideFlag() const override { return sliding_; }
  bool OnPenaltySurface() const override { return onPenaltySurface; }

  // The drivers come from other modules (the computer driver, the player's
  // controls), which install these makers; without one nothing is added.
  static inline std::function<RacerControl*(KitVehicle&)> computerDriverMaker;
  static inline std::function<RacerControl*(KitVehicle&)> playerDriverMaker;

  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  KitTuning tuning_;
  bool sliding_ = false;
  bool muted_ = false;

  engine::Rigidbody* Body() const { return rigid.Get(); }
  // Start-up shared by both: body, gears, sounds, nitro group, speed limits,
  // `controllable` held when a race manager exists.
  void SetUpCommon(float wheelMass, float spring, float damper,
                   const std::vector<engine::Ref<Wheels>>& wheels);
  // Gears and engine sound (per frame); `wheelForward` from the front wheel.
  void GearsAndSound(bool wheelForward, bool volumeOnlyWhileRacing);
  // currentSpeed from the body.
  void UpdateSpeed();
  // Per-step pieces.
  void UpdateReversing(float reverseLimit);
  void Boost();
  void Slipstream();
  void Nitro();
  void RollingResistance();
  // Turns the velocity with the heading change, scaled by `factor`.
  void SteerHelp(bool grounded, float factor);
  // Scales the velocity down to the limit; true when it did (the caller
  // cuts the driven wheels' torque).
  bool SpeedLimiter();
  void Downforce();
  void BrakeLights(bool on);
  void UpdateVelocityDir();
  // Sets the body's centre of mass (body space) when it moved.
  void ApplyCenterOfMass(const engine::Vector3& local);
  // No motor, full brake on every wheel (not controllable).
  static void Hold(const std::vector<engine::WheelCollider*>& wheels, float brakeTorque);
  // The display gearbox's wheel and the slip flags of each wheel.
  static void SlipFlags(const std::vector<engine::Ref<Wheels>>& wheels, const KitTuning& t);
};
