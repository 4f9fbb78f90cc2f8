#pragma once
// The engine, clutch and gearbox laws of the vehicle controller as plain
// functions of their inputs, so they can be checked without a physics body.
// Speeds in km/h unless named m/s; rpm in revolutions per minute; dt in s.
#include <vector>

// Automatic mode here means the automatic gearbox without the semi-automatic
// option: reverse is engaged with the brake pedal and the pedals swap roles.
struct PedalState {
  float gasInput = 0.0f;
  float brakeInput = 0.0f;
  bool automaticMode = true;
  int direction = 1;  // 1 forward, 0 neutral, -1 reverse
  bool changingGear = false;
  bool cutGas = false;
  float fuelTank = 1.0f;
  float fuelInput = 1.0f;
};

// Effective gas 0..1: nothing without fuel or during a shift or rev cut; the
// brake pedal drives while in reverse or neutral (automatic mode).
float EffectiveGas(const PedalState& p);
// Effective brake 0..1: nothing during a rev cut (automatic mode); the gas
// pedal brakes while in reverse or neutral (automatic mode).
float EffectiveBrake(const PedalState& p);
// Boost multiplier: the raw boost while NOS is on, above 5 and gas >= 0.5; else 1.
float EffectiveBoost(float boostInput, bool useNOS, float NoS, float effectiveGas);

// Engine speed the drive asks for, 0..1 of 1.1 × maxEngineRPM.
float EngineTargetFraction(float clutchInput, float driveWheelSpeed, int direction,
                           float maxSpeedForCurrentGear, float effectiveGas, float idleInput);
// Raw rpm moved towards the target by at most engineInertia × 100 per step,
// kept within 0..1.1 × maxEngineRPM and scaled by the effective fuel.
float StepRawEngineRpm(float rawEngineRPM, float maxEngineRPM, float targetFraction,
                       float engineInertia, float effectiveFuel);
// Smoothed rpm: follows the raw rpm faster at high rpm.
float SmoothEngineRpm(float engineRPM, float rawEngineRPM, float maxEngineRPM, float dt);
// Idle throttle: 1 at 0 rpm, 0 from minEngineRPM up; 0 with the engine off.
float IdleInput(bool engineRunning, float engineRPM, float minEngineRPM);
// Rev limiter with 5 % hysteresis.
bool RevLimiterCut(bool cutGas, bool useRevLimiter, float engineRPM, float maxEngineRPM);
// Whether reverse may be engaged now (unchanged in the middle band).
bool CanGoReverse(bool canGoReverseNow, bool autoReverse, float effectiveBrake, float speed,
                  float forwardSpeedMs);

// Clutch target for this step.
struct ClutchState {
  int currentGear = 0;
  bool useClutchMarginAtFirstGear = false;
  float launched = 0.0f;
  float rearWheelSpeed = 0.0f;       // mean wheelRPMToSpeed of the rear wheels
  float firstGearShiftSpeed = 1.0f;  // FirstGearShiftSpeed()
  float clutchInertia = 0.25f;
  float effectiveGas = 0.0f;
  float speed = 0.0f;
  bool changingGear = false;
};
float ClutchTarget(const ClutchState& c);
// Clutch moved towards the target (5 per second), then held open by the rev
// cut, the handbrake (>= 0.1) and neutral; 0..1.
float StepClutch(float clutchInput, float target, float dt, bool cutGas, float handbrakeInput,
                 bool NGear);

// One decision of the gearbox per physics step.
struct GearboxState {
  bool automaticGear = true;
  bool semiAutomaticGear = false;
  bool externalController = false;
  float effectiveBrake = 0.0f;
  // The brake pedal itself: reverse is left when it is released. (In reverse
  // the effective brake is the gas pedal, which a reversing driver does not
  // press, so testing it would leave reverse at once.)
  float brakePedal = 0.0f;
  float forwardSpeedMs = 0.0f;  // body velocity along its forward axis
  bool canGoReverseNow = true;
  bool changingGear = false;
  int direction = 1;
  int currentGear = 0;
  int totalGears = 6;
  float speed = 0.0f;
  const std::vector<float>* targetSpeedForGear = nullptr;
  float frontLeftRpm = 0.0f;
};
enum class ShiftKind { None, EngageReverse, LeaveReverse, Up, Down };
struct ShiftDecision {
  ShiftKind kind = ShiftKind::None;
  int gear = 0;  // gear to shift to: -1 is reverse
};
ShiftDecision DecideShift(const GearboxState& g);

// Body drag the gearbox sets: 1.5 while braking hard going forward, else 0.05.
float GearboxBodyDrag(float rawBrakeInput, int direction);
