#pragma once
// The vehicle controller of every racer: turns the driver's gas, brake,
// steer, handbrake and boost into motor torque, brake torque and steer angle
// on its wheels (Vexa_WheelCollider), through an engine with rpm and
// inertia, an automatic gearbox with reverse, a clutch, a torque curve per
// gear, a speed limit, a rev limiter, nitrous, traction control, anti-lock
// brakes, stability control, steering and traction helpers and anti-roll
// bars. It also resets an overturned car, plays the car's sounds and sparks.
//
// Who writes the input record (`input`, vehicle_input.h): the keyboard
// branch below (player, Keyboard settings), the touch controls (player,
// Mobile), an opponent driver (sets `externalController` and writes every
// physics step), and the race (`canControl`; a finished racer gets
// `externalController` and full brake).
//
// Input phase of a physics step (EarlyFixedUpdate): a car without control
// and without an outside driver holds its handbrake; otherwise the keyboard
// branch writes the driving inputs. The outside drivers write theirs in the
// same phase, so every car reads its record in the next phase whatever the
// order its components were added in.
// Per physics step (FixedUpdate): sleep check, gear tables, engine, gearbox
// and clutch (while `canControl`), anti-roll, drift values, rev limiter,
// nitrous/turbo/fuel/heat, helpers, then each wheel's own step, in that
// order, before the world step.
// Per frame (Update): the keyboard's switches, sounds, overturn reset,
// visuals, `launched`. Units: km/h, N·m, degrees, seconds.
#include <functional>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/routines/routine.h"
#include "engine/scene/behaviour.h"
#include "race/core/race_vehicle.h"
#include "vehicles/car/car_collisions.h"
#include "vehicles/car/car_nitro.h"
#include "vehicles/car/car_sound.h"
#include "vehicles/car/car_step.h"
#include "vehicles/car/car_tuning.h"
#include "vehicles/car/vehicle_input.h"
#include "vehicles/car/vexa_event.h"
#include "vehicles/car/vexa_settings.h"

class Vexa_WheelCollider;

class Vexa_CarControllerV3 final : public engine::Behaviour, public RaceVehicle {
  ENGINE_COMPONENT(Vexa_CarControllerV3)
 public:
  Vexa_CarControllerV3() = default;
  Vexa_CarControllerV3(const Vexa_CarControllerV3& other) = default;
  ~Vexa_CarControllerV3() override = default;

  // --- Tuning: the vehicle's authored settings (car_tuning.h), read-only
  // while it drives. The builder sets it before the vehicle wakes; the
  // behaviour preset reshapes it once when the vehicle wakes, and the
  // opponent's difficulty replaces it once at the start. The run-time state
  // below starts from it (`steerAngle`, the gear tables, `NoS`, fuel, heat).
  const VexaCarTuning& tuning() const { return tuning_; }
  void SetTuning(const VexaCarTuning& tuning) { tuning_ = tuning; }

  // --- Links (scene data; the builder fills them) ---
  engine::Ref<engine::Rigidbody> rigid;  // found on this object when unset
  engine::Ref<engine::Transform> FrontLeftWheelTransform, FrontRightWheelTransform;
  engine::Ref<engine::Transform> RearLeftWheelTransform, RearRightWheelTransform;
  engine::Ref<Vexa_WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider;
  engine::Ref<Vexa_WheelCollider> RearLeftWheelCollider, RearRightWheelCollider;
  std::vector<engine::Ref<Vexa_WheelCollider>> allWheelColliders;  // all children, at creation
  std::vector<engine::Ref<engine::Transform>> ExtraRearWheelsTransform;
  std::vector<engine::Ref<Vexa_WheelCollider>> ExtraRearWheelsCollider;
  engine::Ref<engine::Transform> SteeringWheel;  // cockpit model, optional
  engine::Quaternion orgSteeringWheelRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Ref<engine::Transform> COM;       // centre of mass, optional
  engine::Ref<engine::GameObject> chassis;  // leaning body visual, optional

  // --- State ---
  bool isSleeping = false;
  bool externalController = false;
  bool canControl = true;
  bool engineRunning = false;
  bool canGoReverseNow = false;
  float rawEngineRPM = 0.0f;
  float engineRPM = 0.0f;
  float orgMaxSpeed = 0.0f;
  float orgGearShiftingThreshold = 0.0f;
  float orgSteerAngle = 40.0f;  // the tuning's low-speed maximum
  float steerAngle = 40.0f;     // the maximum wheel angle now, by speed
  float speed = 0.0f;           // km/h: body speed × 3.6
  float resetTime = 0.0f;
  int totalGears = 6;  // the tuning's, at least 1
  // Top speed and shift point per gear and the torque curves, generated
  // from the tuning (or its authored tables) and kept up to date.
  std::vector<float> maxSpeedForGear;
  std::vector<float> targetSpeedForGear;
  std::vector<TorqueCurve> engineTorqueCurve;
  bool semiAutomaticGear = false;
  int currentGear = 0;  // 0-based forward gear; reverse is gear 0 with direction -1
  bool changingGear = false;
  bool NGear = false;
  int direction = 1;  // 1 forward, 0 neutral, -1 reverse
  float launched = 0.0f;
  // The driver's raw inputs, written before the vehicle's step reads them.
  VehicleInput input;
  bool permanentGas = false;  // gas held at 1 (the touch panel's auto acceleration)
  float clutchInput = 0.0f;
  bool cutGas = false;
  float idleInput = 0.0f;
  float fuelInput = 0.0f;
  // Helper states.
  bool ABSAct = false, TCSAct = false, ESPAct = false;
  bool underSteering = false, overSteering = false;
  engine::Ref<engine::Transform> velocityDirection, steeringDirection;
  float oldRotation = 0.0f, velocityAngle = 0.0f, angle = 0.0f, angularVelo = 0.0f;
  // Drift.
  bool driftingNow = false;  // the rear-right tyre slides sideways by more than 0.25
  float driftAngle = 0.0f;
  float frontSlip = 0.0f, rearSlip = 0.0f;
  float turboBoost = 0.0f;  // 0..30, sound only
  // Nitrous, fuel and heat, from the tuning's start values.
  float NoS = 100.0f;               // amount 0..100
  float NoSRegenerateTime = 10.0f;  // seconds since the last use
  float fuelTank = 62.0f;
  float engineHeat = 15.0f;
  // Lights.
  bool lowBeamHeadLightsOn = false, highBeamHeadLightsOn = false;
  IndicatorsOn indicatorsOn = IndicatorsOn::Off;
  float indicatorTimer = 0.0f;

  // --- Operations ---
  void StartEngine();  // the start routine: running after 1 s
  void StartEngine(bool instantStart);
  void KillEngine();
  void KillOrStartEngine();
  void SetEngine(bool state);
  void SetCanControl(bool state) override { canControl = state; }
  void GearShiftUp();
  void GearShiftDown();

  // --- Properties ---
  bool AIController() const { return externalController; }
  void AIController(bool value) { externalController = value; }
  bool automaticGear() const { return VexaSettingsInstance().useAutomaticGear; }
  bool autoReverse() const { return VexaSettingsInstance().autoReverse; }
  bool runEngineAtAwake() const { return VexaSettingsInstance().runEngineAtAwake; }
  Vexa_Settings& VexaSettingsInstance() const { return Vexa_Settings::Instance(); }
  // Effective inputs: what the physics uses.
  float _gasInput() const;
  void _gasInput(float value) { input.gasInput = value; }
  float _brakeInput() const;
  void _brakeInput(float value) { input.brakeInput = value; }
  float _boostInput() const;
  void _boostInput(float value) { input.boostInput = value; }
  float _steerInput() const { return input.steerInput + _counterSteerInput(); }
  float _counterSteerInput() const;
  // Stops the engine for good once the tank is empty.
  float _fuelInput();
  void _fuelInput(float value) { fuelInput = value; }
  // Automatic gearbox without the semi-automatic option.
  bool automaticMode() const { return automaticGear() && !semiAutomaticGear; }

  // --- Events, shared by all vehicles ---
  static VexaEvent<Vexa_CarControllerV3*> OnVexaPlayerSpawned;
  static VexaEvent<Vexa_CarControllerV3*> OnVexaPlayerDestroyed;
  static VexaEvent<Vexa_CarControllerV3*, const engine::Collision&> OnVexaPlayerCollision;
  // The vehicle the player drives now; written by the player's scene manager.
  // Hard collisions of this vehicle raise OnVexaPlayerCollision.
  static engine::Ref<Vexa_CarControllerV3> activePlayerVehicle;

  // --- What the race asks of a racer's vehicle ---
  bool CanControl() const override { return canControl; }
  void SetExternalController(bool value) override { externalController = value; }
  // The race's stop of a finished racer: full brake, and the gas and boost
  // the player's controls last wrote are released (nobody writes them any
  // more, and gas against the brake would keep the car going).
  void SetBrakeInput(float value) override;
  float SpeedKmh() const override { return speed; }
  engine::Vector3 BodyVelocity() const override;
  // At the pose with velocities zeroed; `resetTime` is left as it is.
  void Teleport(const engine::Vector3& position, const engine::Quaternion& rotation) override;
  // Mutes every source of the vehicle, and the one-shots made from now on.
  void MuteSounds() override;
  bool soundsMuted() const { return *muted_; }
  void SetNitro(float amount) override { NoS = amount; }
  // The drivers come from other modules (the opponent driver, the player's
  // controls), which install these makers; without one nothing is added.
  RacerControl* AddComputerDriver() override;
  RacerControl* AddPlayerDriver() override;
  static std::function<RacerControl*(Vexa_CarControllerV3&)> computerDriverMaker;
  static std::function<RacerControl*(Vexa_CarControllerV3&)> playerDriverMaker;

  // Read-outs of the sound and effect units (displays, tests).
  const CarSound& sound() const { return *sound_; }
  const CarNitro& nitro() const { return *nitro_; }
  const CarCollisions& collisions() const { return *collisions_; }
  // Forward speed of the body along its own forward axis, m/s.
  float ForwardSpeedMs() const;

  void Awake() override;
  void OnEnable() override;
  void EarlyFixedUpdate() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnDestroy() override;

 private:
  void CollectWheels();
  void ApplyPreset(const Vexa_Settings& settings);

  void UpdateGearTables();
  void StepWheels(const CarStep& step);
  void EngineStep(engine::Rigidbody& body, float dt);
  void GearboxStep(engine::Rigidbody& body);
  void ClutchStep(float dt);
  void StartShift(int gear);
  void UpdateVisuals();
  float DriveWheelSpeed() const;
  float RearWheelSpeed() const;
  engine::Routine ShiftRoutine(int gear);
  engine::Routine EngineStartRoutine();
  engine::Routine AnnounceSpawn();

  engine::NotCopied<CarSound> sound_;
  engine::NotCopied<CarNitro> nitro_;
  engine::NotCopied<CarCollisions> collisions_;
  engine::NotCopied<bool> muted_;
  VexaCarTuning tuning_;
};
