/*
 * Carries one vehicle from the driver's input record to its wheels. Early in a physics step the
 * record is filled or overridden; FixedUpdate then moves the engine, gearbox and clutch state on,
 * lets the helpers act and hands the wheels one CarStep snapshot. The laws for rpm, shifting and
 * clutch are plain functions, and the methods here gather their arguments and store the results
 * for the next step. Shifts and engine starts are coroutines that change the state after a delay,
 * so a request and its effect lie several steps apart.
 */
#include "vehicles/car/vexa_car_controller.h"

#include <cmath>
#include <string>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/time/time.h"
#include "vehicles/car/behavior_presets.h"
#include "vehicles/car/car_fuel_heat.h"
#include "vehicles/car/car_keyboard.h"
#include "vehicles/car/car_overturn.h"
#include "vehicles/car/car_stability.h"
#include "vehicles/car/gear_tables.h"
#include "vehicles/car/powertrain_rules.h"
#include "vehicles/car/vehicle_clips.h"
#include "vehicles/car/vexa_chassis.h"
#include "vehicles/car/vexa_wheel_collider.h"

namespace {
// An engine context that starts or ends leaves no listener on a player's
// vehicle being spawned.
[[maybe_unused]] const bool kSpawnedReset = engine::EngineContext::RegisterService(
    &Vexa_CarControllerV3::OnVexaPlayerSpawned,
    [] { Vexa_CarControllerV3::OnVexaPlayerSpawned.Clear(); });
}  // namespace

using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;

VexaEvent<Vexa_CarControllerV3*> Vexa_CarControllerV3::OnVexaPlayerSpawned;
VexaEvent<Vexa_CarControllerV3*> Vexa_CarControllerV3::OnVexaPlayerDestroyed;
VexaEvent<Vexa_CarControllerV3*, const engine::Collision&>
    Vexa_CarControllerV3::OnVexaPlayerCollision;
engine::Ref<Vexa_CarControllerV3> Vexa_CarControllerV3::activePlayerVehicle;
std::function<RacerControl*(Vexa_CarControllerV3&)> Vexa_CarControllerV3::computerDriverMaker;
std::function<RacerControl*(Vexa_CarControllerV3&)> Vexa_CarControllerV3::playerDriverMaker;

// --- Effective inputs ---

float Vexa_CarControllerV3::_gasInput() const {
  // PedalState is filled by position, so this list must follow the order of its fields; the same
  // holds for the brake below.
  return EffectiveGas({input.gasInput, input.brakeInput, automaticMode(), direction, changingGear,
                       cutGas, fuelTank, fuelInput});
}

float Vexa_CarControllerV3::_brakeInput() const {
  return EffectiveBrake({input.gasInput, input.brakeInput, automaticMode(), direction, changingGear,
                         cutGas, fuelTank, fuelInput});
}

float Vexa_CarControllerV3::_boostInput() const {
  // Passing the effective gas ties the boost to shifts and the rev cut: either brings the gas to
  // 0, below the 0.5 the boost needs, and the multiplier falls back to 1.
  return EffectiveBoost(input.boostInput, tuning_.useNOS, NoS, _gasInput());
}

float Vexa_CarControllerV3::_counterSteerInput() const {
  // _steerInput() adds this to the raw steer without a clamp, so the sum can go beyond -1..1.
  return tuning_.applyCounterSteering ? driftAngle * tuning_.counterSteeringFactor : 0.0f;
}

float Vexa_CarControllerV3::_fuelInput() {
  // Reading the fuel also changes state. As fuelInput is stored as 0, filling the tank alone does
  // not bring the engine back: a start has to set it to 1 again. With the tank still empty, a
  // start lasts only until the next EngineStep calls this.
  if (fuelTank <= 0.0f) {
    engineRunning = false;
    fuelInput = 0.0f;
    return 0.0f;
  }
  return fuelInput;
}

// --- Engine and gear operations ---

void Vexa_CarControllerV3::StartEngine() { StartCoroutine(EngineStartRoutine()); }

void Vexa_CarControllerV3::StartEngine(bool instantStart) {
  if (instantStart) {
    // Sets at once what EngineStartRoutine sets after a second, and plays no start sound.
    engineRunning = true;
    fuelInput = 1.0f;
  } else {
    StartEngine();
  }
}

void Vexa_CarControllerV3::KillEngine() {
  engineRunning = false;
  // Clearing the flag alone would not bring the revs down: fuelInput scales the raw rpm and gates
  // the effective gas, so it drops too.
  fuelInput = 0.0f;
}

void Vexa_CarControllerV3::KillOrStartEngine() {
  if (engineRunning) {
    KillEngine();
  } else {
    StartEngine();
  }
}

void Vexa_CarControllerV3::SetEngine(bool state) {
  if (state) {
    StartEngine();
  } else {
    KillEngine();
  }
}

void Vexa_CarControllerV3::GearShiftUp() {
  // With 6 gears the last index is 5, so the highest gear a shift up starts from is 4. Reverse is
  // stored as gear 0 with direction -1, so from there the next gear is 0; currentGear + 1 would
  // skip first gear.
  if (currentGear < totalGears - 1 && !changingGear)
    StartShift(direction == -1 ? 0 : currentGear + 1);
}

void Vexa_CarControllerV3::GearShiftDown() {
  // A shift in progress blocks others, as for every shift.
  if (currentGear >= 0 && !changingGear) StartShift(currentGear - 1);
}

void Vexa_CarControllerV3::StartShift(int gear) { StartCoroutine(ShiftRoutine(gear)); }

// A shift has two halves around the delay: changingGear goes up first, then gear and direction
// change together and the flag drops. In between the effective gas is 0 and GearShiftUp and
// GearShiftDown refuse, while currentGear still names the old gear.
engine::Routine Vexa_CarControllerV3::ShiftRoutine(int gear) {
  changingGear = true;
  const Vexa_Settings& settings = VexaSettingsInstance();
  if (settings.useTelemetry) engine::Log::Info("Shifted to: " + std::to_string(gear));
  if (!settings.gearShiftingClips.empty())
    CarSound::PlayOneShot(*gameObject(), "Gear Shifting AudioSource",
                          VehicleClips::Random(settings.gearShiftingClips), 1, 5,
                          settings.maxGearShiftingSoundVolume);
  co_await engine::WaitForSeconds(tuning_.gearShiftingDelay);
  // A shift down from gear 0 arrives here as -1. It is stored as gear 0, which keeps currentGear a
  // valid index into the gear tables; only direction tells reverse from first.
  if (gear == -1) {
    currentGear = 0;
    // NGear is read after the delay, so neutral chosen during the shift still counts, and it wins
    // over both directions.
    direction = NGear ? 0 : -1;
  } else {
    currentGear = gear;
    direction = NGear ? 0 : 1;
  }
  changingGear = false;
}

engine::Routine Vexa_CarControllerV3::EngineStartRoutine() {
  // Restarting a running engine therefore stops it for the first second, while the start sound
  // plays.
  engineRunning = false;
  CarSound::PlayOneShot(*gameObject(), "Engine Start AudioSource",
                        VehicleClips::Get(tuning_.engineStartClip), 5, 10, 1.0f);
  co_await engine::WaitForSeconds(1.0f);
  engineRunning = true;
  fuelInput = 1.0f;
  // Nothing follows this wait: the engine state is settled one second into the routine, not two.
  co_await engine::WaitForSeconds(1.0f);
}

engine::Routine Vexa_CarControllerV3::AnnounceSpawn() {
  // The frame's wait gives the code that spawned the vehicle time to set externalController; a car
  // that has it by then is not announced.
  co_await engine::NextFrame();
  if (!externalController) OnVexaPlayerSpawned.Invoke(this);
}

// --- Lifecycle ---

void Vexa_CarControllerV3::Awake() {
  const Vexa_Settings& settings = VexaSettingsInstance();
  // The fixed time step belongs to the whole engine, so this override reaches everything that
  // steps with it, not just this car.
  if (settings.overrideFixedTimeStep) engine::Time::fixedDeltaTime = settings.fixedTimeStep;
  if (!rigid) rigid = GetComponent<engine::Rigidbody>();
  engine::Rigidbody* body = rigid.Get();
  if (body) body->maxAngularVelocity = settings.maxAngularVelocity;
  CollectWheels();
  // The run-time state starts from the tuning.
  steerAngle = orgSteerAngle = tuning_.steerAngle;
  totalGears = tuning_.totalGears;
  // UpdateGearTables below recomputes maxSpeedForGear in full. The authored shift points and
  // curves are kept when their lengths fit the gear count and their automatic generation is off.
  maxSpeedForGear = tuning_.maxSpeedForGear;
  targetSpeedForGear = tuning_.targetSpeedForGear;
  engineTorqueCurve = tuning_.engineTorqueCurve;
  semiAutomaticGear = tuning_.semiAutomaticGear;
  // Joined with "or", so a flag set before the vehicle wakes survives a tuning that has it off.
  permanentGas = permanentGas || tuning_.permanentGas;
  NoS = tuning_.NoS;
  NoSRegenerateTime = tuning_.NoSRegenerateTime;
  fuelTank = tuning_.fuelTank;
  engineHeat = tuning_.engineHeat;
  if (engine::Transform* wheel = SteeringWheel.Get()) orgSteeringWheelRot = wheel->localRotation();
  collisions_->Create(*this);
  UpdateGearTables();
  sound_->Create(*this);
  if (runEngineAtAwake() || externalController) {
    engineRunning = true;
    fuelInput = 1.0f;
  }
  if (engine::GameObject* c = chassis.Get(); c && !c->GetComponent<Vexa_Chassis>())
    c->AddComponent<Vexa_Chassis>();
  // Comes after CollectWheels because the preset looks at the wheel list. The copies taken above
  // keep the authored values; what the preset changes takes effect only through later reads of
  // tuning_.
  ApplyPreset(settings);
}

// The settings' behaviour preset reshapes the tuning once, as the vehicle
// wakes; the Drift preset needs the rear wheels driven.
void Vexa_CarControllerV3::ApplyPreset(const Vexa_Settings& settings) {
  engine::Rigidbody* body = rigid.Get();
  // Angular drag lives on the body and not in the tuning, so it is passed through the preset
  // separately and written back. The 0.05 stands in when there is no body and is then dropped.
  float angularDrag = body ? body->angularDrag : 0.05f;
  VexaCarTuning shaped = tuning_;
  ApplyVehiclePreset(settings.behaviorType, shaped, angularDrag);
  if (body) body->angularDrag = angularDrag;
  // A vehicle without any wheels keeps its FWD setting, and no warning is logged for it.
  if (settings.behaviorType == BehaviorType::Drift && shaped._wheelTypeChoise == WheelType::FWD &&
      !allWheelColliders.empty()) {
    engine::Log::Warning("Current behavior mode is ''Drift'', but your vehicle named " + name() +
                         " was FWD. You have to use RWD, AWD, or BIASED to rear wheels. Setting it "
                         "to *RWD* now. ");
    shaped._wheelTypeChoise = WheelType::RWD;
  }
  tuning_ = shaped;
}

void Vexa_CarControllerV3::CollectWheels() {
  // A copied vehicle arrives with a filled list, as the copy constructor is defaulted, so the list
  // is emptied before its children are added.
  allWheelColliders.clear();
  for (Vexa_WheelCollider* w : GetComponentsInChildren<Vexa_WheelCollider>(true))
    allWheelColliders.emplace_back(w);
  const std::pair<engine::Ref<Vexa_WheelCollider>*, engine::Ref<engine::Transform>*> pairs[] = {
      {&FrontLeftWheelCollider, &FrontLeftWheelTransform},
      {&FrontRightWheelCollider, &FrontRightWheelTransform},
      {&RearLeftWheelCollider, &RearLeftWheelTransform},
      {&RearRightWheelCollider, &RearRightWheelTransform},
  };
  // A model already linked on the wheel itself is kept; the controller's link only fills a gap.
  for (const auto& [wheel, model] : pairs)
    if (Vexa_WheelCollider* w = wheel->Get(); w && !w->wheelModel) w->wheelModel = *model;
  // Models pair with the extra wheels by index. When there are fewer models than wheels, the later
  // wheels are left as they are.
  for (size_t i = 0; i < ExtraRearWheelsCollider.size(); ++i)
    if (Vexa_WheelCollider* w = ExtraRearWheelsCollider[i].Get();
        w && !w->wheelModel && i < ExtraRearWheelsTransform.size())
      w->wheelModel = ExtraRearWheelsTransform[i];
}

void Vexa_CarControllerV3::OnEnable() {
  currentGear = 0;
  // If a shift never finished, a flag left set would hold the effective gas at 0 and refuse the
  // shift operations, so enabling clears it.
  changingGear = false;
  StartCoroutine(AnnounceSpawn());
}

// Raised for outside-driven vehicles too, which the spawn event leaves out, so a listener has to
// tell them apart itself.
void Vexa_CarControllerV3::OnDestroy() { OnVexaPlayerDestroyed.Invoke(this); }

// --- Each frame ---

void Vexa_CarControllerV3::EarlyFixedUpdate() {
  // The outside driver owns the record. Going further would let the handbrake hold or permanentGas
  // overwrite what it wrote.
  if (externalController) return;
  if (!canControl) {
    // Without control and without a driver the car holds its handbrake.
    input.gasInput = 0.0f;
    input.brakeInput = 0.0f;
    input.handbrakeInput = 1.0f;
    input.boostInput = 1.0f;
    return;
  }
  if (VexaSettingsInstance().controllerType == ControllerType::Keyboard)
    input = ReadKeyboardDriving(VexaSettingsInstance());
  // Must follow the keyboard read, which replaces the whole record and would wipe out the held
  // gas.
  if (permanentGas) input.gasInput = 1.0f;
}

void Vexa_CarControllerV3::Update() {
  const float dt = engine::Time::deltaTime;
  if (canControl && !externalController &&
      VexaSettingsInstance().controllerType == ControllerType::Keyboard)
    ReadKeyboardSwitches(*this);
  sound_->UpdateEngine(*this);
  sound_->UpdateWindAndBrake(*this);
  if (engine::Rigidbody* body = rigid.Get()) UpdateOverturn(*this, *body, dt);
  UpdateVisuals();
  indicatorTimer += dt;
  const float gas = _gasInput();
  // Rises by gas × dt and falls by dt: full gas fills it from 0 to 1 in one second, half gas in
  // two, and gas below 0.1 empties it in one. The gas is the effective one, so a shift or rev cut
  // counts as a released pedal. ClutchStep passes the value on to the clutch target.
  launched += gas >= 0.1f ? gas * dt : -dt;
  launched = Clamp01(launched);
}

void Vexa_CarControllerV3::UpdateVisuals() {
  engine::Transform* wheel = SteeringWheel.Get();
  Vexa_WheelCollider* frontLeft = FrontLeftWheelCollider.Get();
  if (!wheel || !frontLeft || !frontLeft->wheelCollider()) return;
  // Indexed by the value of steeringWheelRotateAround, so the order here must match that enum.
  static const engine::Vector3 kAxes[] = {engine::Vec3::right, engine::Vec3::up,
                                          engine::Vec3::forward};
  // Follows the angle the front-left wheel really has, not the driver's input: 10 degrees there
  // with a multiplier of 3 turns the model by 30.
  const float turn = frontLeft->wheelCollider()->steerAngle * tuning_.steeringWheelAngleMultiplier;
  // Each frame starts again from the rest rotation stored in Awake; turning from the current
  // rotation would add the angles up.
  wheel->SetLocalRotation(
      orgSteeringWheelRot *
      engine::Quat::AngleAxis(turn, kAxes[static_cast<int>(tuning_.steeringWheelRotateAround)]));
}

// --- Each physics step ---

void Vexa_CarControllerV3::FixedUpdate() {
  CarStep step;
  step.body = rigid.Get();
  if (!step.body) return;
  engine::Rigidbody& body = *step.body;
  step.frontLeft = FrontLeftWheelCollider.Get();
  step.frontRight = FrontRightWheelCollider.Get();
  step.rearLeft = RearLeftWheelCollider.Get();
  step.rearRight = RearRightWheelCollider.Get();
  step.settings = &VexaSettingsInstance();
  step.dt = engine::Time::fixedDeltaTime;
  // Motion and axes are taken once, so every helper given this step works from the same values.
  step.velocity = body.velocity();
  step.up = transform()->up();
  step.forward = transform()->forward();
  for (const auto& ref : allWheelColliders)
    if (Vexa_WheelCollider* w = ref.Get()) w->RefreshGround();

  // All four values must be near zero, so a standing car with steer at 0.02 stays awake. The brake
  // is not tested: a car held still by its brake does sleep.
  isSleeping = engine::Vec3::Magnitude(step.velocity) < 0.01f && std::fabs(_steerInput()) < 0.01f &&
               std::fabs(_gasInput()) < 0.01f &&
               engine::Vec3::Magnitude(body.angularVelocity()) < 0.01f;
  UpdateGearTables();
  EngineStep(body, step.dt);
  sound_->UpdateEngine(*this);
  // Without control no automatic shift is decided, and clutchInput, idleInput and the body drag
  // keep their last values, while the engine above still steps.
  if (canControl) {
    GearboxStep(body);
    ClutchStep(step.dt);
  }
  ApplyAntiRollBars(*this, step);
  UpdateDriftValues(*this, step);
  // The old flag is passed in because the limiter has hysteresis. EngineStep and ClutchStep have
  // already run with the previous step's flag; the effective inputs read below see the new one.
  cutGas = RevLimiterCut(cutGas, tuning_.useRevLimiter, engineRPM, tuning_.maxEngineRPM);
  nitro_->Step(*this, step.dt);
  if (tuning_.useFuelConsumption) StepFuel(*this, step.dt);
  if (tuning_.useEngineHeat) StepEngineHeat(*this, step.dt);
  // The effective inputs are settled now (shift, rev cut, fuel, nitrous).
  step.gas = _gasInput();
  step.brake = _brakeInput();
  step.boost = _boostInput();
  step.steer = _steerInput();
  if (tuning_.steeringHelper) ApplySteeringHelper(*this, step);
  if (tuning_.tractionHelper) ApplyTractionHelper(*this, step);
  if (tuning_.ESP) CheckStability(*this, step);
  if (step.settings->behaviorType == BehaviorType::Drift) ApplyDriftYaw(*this, step);
  if (engine::Transform* com = COM.Get()) {
    // Worked out anew each step, so a COM object moved while driving takes effect. The threshold
    // compares a squared distance: 1e-8 stands for a move of 0.0001 units.
    const engine::Vector3 local = transform()->InverseTransformPoint(com->position());
    // Rounding moves the point a hair each step; only a real move is passed on.
    if (engine::Vec3::SqrMagnitude(local - body.centerOfMass()) > 1e-8f)
      body.SetCenterOfMass(local);
  }
  // Placed after the engine, gearbox, nitrous, fuel and heat steps, which therefore go on in a
  // sleeping car; only the wheel steps and the shared skid sound are left out.
  if (isSleeping) return;
  // What the wheels drive by, as it stands now.
  step.tuning = &tuning_;
  step.sidewaysSpeed = transform()->InverseTransformDirection(step.velocity).x;
  step.handbrake = input.handbrakeInput;
  step.speed = speed;
  step.steerAngle = steerAngle;
  step.clutch = clutchInput;
  step.direction = direction;
  step.engineRunning = engineRunning;
  // This points into engineTorqueCurve, which a later UpdateGearTables may rebuild, so the step
  // record must not be kept beyond this call. A gear without a curve gives null.
  step.torqueCurve = currentGear >= 0 && currentGear < static_cast<int>(engineTorqueCurve.size())
                         ? &engineTorqueCurve[static_cast<size_t>(currentGear)]
                         : nullptr;
  step.underSteering = underSteering;
  step.overSteering = overSteering;
  step.frontSlip = frontSlip;
  step.rearSlip = rearSlip;
  StepWheels(step);
}

void Vexa_CarControllerV3::StepWheels(const CarStep& step) {
  float loudest = 0.0f, pitch = 1.0f;
  // The loudest wheel's clip is taken once, after all wheels ran.
  const Vexa_WheelCollider* loudestWheel = nullptr;
  auto run = [&](Vexa_WheelCollider* w, WheelCorner corner, Axle axle) {
    if (!w) return;
    const WheelAssistReport report = w->PhysicsStep(step, corner, axle);
    // Only a wheel that ran the check changes the flag, so the last such wheel in the order below
    // decides it. When none ran it, the flag keeps its earlier value.
    if (report.tcsRan) TCSAct = report.tcsAct;
    if (report.absRan) ABSAct = report.absAct;
    // Strictly louder, so on a tie the wheel that ran first stays chosen, and when all are silent
    // loudestWheel stays null.
    if (w->effects().skidVolume() > loudest) {
      loudest = w->effects().skidVolume();
      pitch = w->effects().skidPitch();
      loudestWheel = w;
    }
  };
  run(step.frontLeft, WheelCorner::FrontLeft, Axle::Front);
  run(step.frontRight, WheelCorner::FrontRight, Axle::Front);
  run(step.rearLeft, WheelCorner::RearLeft, Axle::Rear);
  run(step.rearRight, WheelCorner::RearRight, Axle::Rear);
  for (const auto& ref : ExtraRearWheelsCollider)
    run(ref.Get(), WheelCorner::Other, Axle::ExtraRear);
  // Any other wheel under the car rolls free and brakes like a rear wheel.
  if (allWheelColliders.size() > 4 + ExtraRearWheelsCollider.size() || !step.frontLeft ||
      !step.frontRight || !step.rearLeft || !step.rearRight) {
    // The wheel count alone would miss a car with 4 wheels of which only 3 are linked as corners:
    // 4 is not above 4, yet one wheel is spare. That is why an empty corner link also leads here.
    for (const auto& ref : allWheelColliders) {
      Vexa_WheelCollider* w = ref.Get();
      if (!w || w == step.frontLeft || w == step.frontRight || w == step.rearLeft ||
          w == step.rearRight)
        continue;
      bool extra = false;
      // Extra rear wheels have already run above; without this check they would be stepped twice.
      for (const auto& e : ExtraRearWheelsCollider) extra |= e.Get() == w;
      if (!extra) run(w, WheelCorner::Other, Axle::Free);
    }
  }
  // Called even when no wheel skids, with volume 0, pitch 1 and no clip, so the shared source
  // hears of the silence too.
  if (step.settings->useSharedAudioSources)
    sound_->UpdateSharedSkid(loudest, pitch,
                             loudestWheel ? loudestWheel->audioClip : engine::ClipPtr());
}

void Vexa_CarControllerV3::UpdateGearTables() {
  if (totalGears < 1) {
    engine::Log::Error(
        "You are trying to set your vehicle gear to 0 or below! Why you trying to do this???");
    // One gear is the least the code below can take: it divides by the count, and `gears - 1` is
    // unsigned and would wrap round at 0.
    totalGears = 1;
  }
  const size_t gears = static_cast<size_t>(totalGears);
  maxSpeedForGear.resize(gears);
  // With maxspeed 240 and 6 gears the values are 44, 88 and so on up to 264, so the top gear's own
  // limit lies 10 % above maxspeed.
  for (int i = 0; i < totalGears; ++i)
    maxSpeedForGear[i] =
        (tuning_.maxspeed * 1.1f) * static_cast<float>(i + 1) / static_cast<float>(totalGears);
  // Authored shift points of the wrong length cannot be used: they are
  // generated like the automatic ones.
  if (tuning_.autoGenerateTargetSpeedsForChangingGear || targetSpeedForGear.size() != gears - 1) {
    targetSpeedForGear.resize(gears - 1);
    // There is one shift point fewer than gears, as the top gear has none to shift to. With
    // maxspeed 240, threshold 0.8 and 6 gears they are 32, 64, 96, 128 and 160.
    for (int i = 0; i + 1 < totalGears; ++i)
      targetSpeedForGear[i] = (tuning_.maxspeed * tuning_.gearShiftingThreshold) *
                              static_cast<float>(i + 1) / static_cast<float>(totalGears);
  }
  // The org values remember the tuning the curves were last built from. They start at 0, so real
  // tuning values count as stale on the first call.
  const bool stale =
      orgMaxSpeed != tuning_.maxspeed || orgGearShiftingThreshold != tuning_.gearShiftingThreshold;
  // A curve table that does not have one curve per gear is rebuilt too.
  if ((tuning_.autoGenerateGearCurves && stale) || engineTorqueCurve.size() != gears) {
    engineTorqueCurve = BuildTorqueCurves(tuning_.maxspeed, totalGears);
    // A rebuild also puts the car in gear 0, even while it drives.
    currentGear = 0;
    orgMaxSpeed = tuning_.maxspeed;
    orgGearShiftingThreshold = tuning_.gearShiftingThreshold;
  }
  // EngineStep indexes maxSpeedForGear with currentGear unchecked, so an index past the end is
  // brought back to the top gear: 7 with 6 gears becomes 5.
  if (currentGear >= totalGears) currentGear = totalGears - 1;
}

float Vexa_CarControllerV3::ForwardSpeedMs() const {
  const engine::Rigidbody* body = rigid.Get();
  // Signed, unlike `speed`: it is negative while the body moves backwards, which the reverse rules
  // depend on.
  return body ? transform()->InverseTransformDirection(body->velocity()).z : 0.0f;
}

namespace {
float MeanWheelSpeed(const engine::Ref<Vexa_WheelCollider>& a,
                     const engine::Ref<Vexa_WheelCollider>& b) {
  const Vexa_WheelCollider* wa = a.Get();
  const Vexa_WheelCollider* wb = b.Get();
  const float sa = wa ? wa->wheelRPMToSpeed : 0.0f;
  const float sb = wb ? wb->wheelRPMToSpeed : 0.0f;
  // A missing wheel counts as 0 and the sum is still halved, so 60 on one side alone gives 30.
  return (sa + sb) / 2.0f;
}
}  // namespace

float Vexa_CarControllerV3::DriveWheelSpeed() const {
  // Every layout except FWD is measured at the rear axle, including those that drive the front
  // wheels as well.
  return tuning_._wheelTypeChoise == WheelType::FWD
             ? MeanWheelSpeed(FrontLeftWheelCollider, FrontRightWheelCollider)
             : RearWheelSpeed();
}

float Vexa_CarControllerV3::RearWheelSpeed() const {
  return MeanWheelSpeed(RearLeftWheelCollider, RearRightWheelCollider);
}

void Vexa_CarControllerV3::EngineStep(engine::Rigidbody& body, float dt) {
  speed = engine::Vec3::Magnitude(body.velocity()) * 3.6f;
  // With 40 degrees at rest, 10 at high speed and a limit speed of 100, driving at 50 gives a
  // factor of 0.5 and 25 degrees. A limit speed of 0 cannot be divided by, so the high-speed angle
  // then applies throughout.
  const float steerT =
      tuning_.highspeedsteerAngleAtspeed > 0.0f ? speed / tuning_.highspeedsteerAngleAtspeed : 1.0f;
  steerAngle = Lerp(orgSteerAngle, tuning_.highspeedsteerAngle, steerT);
  // clutchInput and idleInput are those of the previous step, because ClutchStep runs later and
  // itself needs the rpm worked out here.
  const float fraction = EngineTargetFraction(clutchInput, DriveWheelSpeed(), direction,
                                              maxSpeedForGear[currentGear], _gasInput(), idleInput);
  rawEngineRPM = StepRawEngineRpm(rawEngineRPM, tuning_.maxEngineRPM, fraction,
                                  tuning_.engineInertia, _fuelInput());
  engineRPM = SmoothEngineRpm(engineRPM, rawEngineRPM, tuning_.maxEngineRPM, dt);
  canGoReverseNow =
      CanGoReverse(canGoReverseNow, autoReverse(), _brakeInput(), speed, ForwardSpeedMs());
}

void Vexa_CarControllerV3::GearboxStep(engine::Rigidbody& body) {
  GearboxState g;
  g.automaticGear = automaticGear();
  g.semiAutomaticGear = semiAutomaticGear;
  g.externalController = externalController;
  g.effectiveBrake = _brakeInput();
  g.brakePedal = input.brakeInput;
  g.forwardSpeedMs = ForwardSpeedMs();
  g.canGoReverseNow = canGoReverseNow;
  g.changingGear = changingGear;
  g.direction = direction;
  g.currentGear = currentGear;
  g.totalGears = totalGears;
  g.speed = speed;
  // Lent for this one decision; UpdateGearTables has already fitted its length to the gear count
  // in this step.
  g.targetSpeedForGear = &targetSpeedForGear;
  const Vexa_WheelCollider* frontLeft = FrontLeftWheelCollider.Get();
  g.frontLeftRpm =
      frontLeft && frontLeft->wheelCollider() ? frontLeft->wheelCollider()->rpm() : 0.0f;
  // The kind is only tested for None: ShiftRoutine needs just the gear number, and -1 tells it to
  // engage reverse.
  if (const ShiftDecision d = DecideShift(g); d.kind != ShiftKind::None) StartShift(d.gear);
  sound_->UpdateReverse(direction == -1, ReverseBeeperLevel(speed, maxSpeedForGear[0]));
  // Written on each step with control, so a drag set on the body from elsewhere does not last.
  body.drag = GearboxBodyDrag(input.brakeInput, direction);
}

void Vexa_CarControllerV3::ClutchStep(float dt) {
  idleInput = IdleInput(engineRunning, engineRPM, tuning_.minEngineRPM);
  ClutchState c;
  c.currentGear = currentGear;
  c.useClutchMarginAtFirstGear = tuning_.useClutchMarginAtFirstGear;
  c.launched = launched;
  // Taken from the rear wheels whatever the drive layout, unlike DriveWheelSpeed().
  c.rearWheelSpeed = RearWheelSpeed();
  c.firstGearShiftSpeed =
      FirstGearShiftSpeed(targetSpeedForGear, tuning_.maxspeed, tuning_.gearShiftingThreshold);
  c.clutchInertia = tuning_.clutchInertia;
  c.effectiveGas = _gasInput();
  c.speed = speed;
  c.changingGear = changingGear;
  // The result is where the next step starts from, so a clutch held open by the handbrake moves
  // back towards its target gradually after release.
  clutchInput = StepClutch(clutchInput, ClutchTarget(c), dt, cutGas, input.handbrakeInput, NGear);
}

void Vexa_CarControllerV3::OnCollisionEnter(const engine::Collision& collision) {
  collisions_->OnCollision(*this, collision);
}

// --- The race's view of the vehicle ---

engine::Vector3 Vexa_CarControllerV3::BodyVelocity() const {
  const engine::Rigidbody* body = rigid.Get();
  return body ? body->velocity() : engine::Vec3::zero;
}

void Vexa_CarControllerV3::Teleport(const engine::Vector3& position,
                                    const engine::Quaternion& rotation) {
  engine::Rigidbody* body = rigid.Get();
  if (!body) {
    transform()->SetPositionAndRotation(position, rotation);
    return;
  }
  body->SetPosition(position);
  body->SetRotation(rotation);
  // Without this the car would carry its old motion into the new place. Gear, rpm and clutch are
  // left as they were.
  body->SetVelocity(engine::Vec3::zero);
  body->SetAngularVelocity(engine::Vec3::zero);
}

void Vexa_CarControllerV3::SetBrakeInput(float value) {
  input.brakeInput = value;
  // A value of 0 only lets go of the brake; gas and boost are not brought back. Steer and
  // handbrake keep their last values either way.
  if (value > 0.0f) {
    input.gasInput = 0.0f;
    input.boostInput = 1.0f;
  }
}

void Vexa_CarControllerV3::MuteSounds() {
  *muted_ = true;
  for (engine::AudioSource* s : GetComponentsInChildren<engine::AudioSource>(true)) s->mute = true;
}

RacerControl* Vexa_CarControllerV3::AddComputerDriver() {
  // Calling an empty std::function throws, so a maker that was never installed has to be tested
  // for first.
  return computerDriverMaker ? computerDriverMaker(*this) : nullptr;
}

RacerControl* Vexa_CarControllerV3::AddPlayerDriver() {
  return playerDriverMaker ? playerDriverMaker(*this) : nullptr;
}
