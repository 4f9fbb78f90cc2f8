#pragma once
// The authored tuning of one vehicle: what a vehicle template sets on its
// controller. The defaults are those a new controller starts with; a
// template's JSON overrides any of them by field name. The controller keeps
// it as a read-only record (`tuning()`, replaced whole by `SetTuning`) apart
// from its run-time state; a few fields are start values of that state
// (`steerAngle`, `totalGears` and the gear tables, `NoS`,
// `NoSRegenerateTime`, `fuelTank`, `engineHeat`, `permanentGas`,
// `semiAutomaticGear`), copied when the vehicle wakes.
//
// Units: speeds km/h, torques N·m, angles degrees, times seconds.
#include <cstdint>
#include <string>
#include <vector>

#include "content/builder/common/json_reader.h"
#include "engine/scene/layers.h"
#include "vehicles/car/torque_curve.h"
#include "vehicles/car/vexa_types.h"

// The tuning's numbers and switches, each written once: type, name,
// default and the range a content file may give it (units as above).
// ReadCarTuning reads every line by its name and refuses a value outside
// its range, naming the file and the field.
#define VEXA_CAR_TUNING_NUMBERS(X)                                              \
  /* Drive layout. BIASED: the share (%) on the rear axle. */                   \
  X(float, biasedWheelTorque, 100.0f, 0.0f, 100.0f)                             \
  X(bool, applyEngineTorqueToExtraRearWheelColliders, true, 0, 1)               \
  /* Cockpit steering wheel and body lean visuals. */                           \
  X(float, steeringWheelAngleMultiplier, 3.0f, 0.0f, 20.0f)                     \
  X(float, chassisVerticalLean, 4.0f, 0.0f, 30.0f)                              \
  X(float, chassisHorizontalLean, 4.0f, 0.0f, 30.0f)                            \
  /* Engine: peak motor torque per driven wheel; rpm change per physics step */ \
  /* = engineInertia x 100. */                                                  \
  X(float, engineTorque, 2000.0f, 0.0f, 20000.0f)                               \
  X(float, brakeTorque, 2000.0f, 0.0f, 20000.0f)                                \
  X(float, minEngineRPM, 1000.0f, 0.0f, 20000.0f)                               \
  X(float, maxEngineRPM, 7000.0f, 100.0f, 30000.0f)                             \
  X(float, engineInertia, 1.0f, 0.01f, 10.0f)                                   \
  X(bool, useRevLimiter, true, 0, 1)                                            \
  X(bool, useExhaustFlame, true, 0, 1)                                          \
  X(bool, autoGenerateGearCurves, true, 0, 1)                                   \
  X(bool, autoGenerateTargetSpeedsForChangingGear, true, 0, 1)                  \
  /* Steering: low-speed maximum wheel angle, and the angle at speed. */        \
  X(float, steerAngle, 40.0f, 0.0f, 80.0f)                                      \
  X(float, highspeedsteerAngle, 15.0f, 0.0f, 80.0f)                             \
  X(float, highspeedsteerAngleAtspeed, 100.0f, 0.0f, 500.0f)                    \
  /* Body. Motor torque is cut above maxspeed. */                               \
  X(float, antiRollFrontHorizontal, 5000.0f, 0.0f, 200000.0f)                   \
  X(float, antiRollRearHorizontal, 5000.0f, 0.0f, 200000.0f)                    \
  X(float, antiRollVertical, 0.0f, 0.0f, 200000.0f)                             \
  X(float, maxspeed, 220.0f, 0.0f, 600.0f)                                      \
  /* Fuel and heat. */                                                          \
  X(bool, useFuelConsumption, false, 0, 1)                                      \
  X(float, fuelTankCapacity, 62.0f, 0.0f, 1000.0f)                              \
  X(float, fuelTank, 62.0f, 0.0f, 1000.0f)                                      \
  X(float, fuelConsumptionRate, 0.1f, 0.0f, 100.0f)                             \
  X(bool, useEngineHeat, false, 0, 1)                                           \
  X(float, engineHeat, 15.0f, -50.0f, 200.0f)                                   \
  X(float, engineCoolingWaterThreshold, 60.0f, 0.0f, 200.0f)                    \
  X(float, engineHeatRate, 1.0f, 0.0f, 100.0f)                                  \
  X(float, engineCoolRate, 1.0f, 0.0f, 100.0f)                                  \
  /* Gearbox. */                                                                \
  X(int, totalGears, 6, 1, 12)                                                  \
  X(float, gearShiftingDelay, 0.35f, 0.0f, 5.0f)                                \
  X(float, gearShiftingThreshold, 0.85f, 0.0f, 1.0f)                            \
  X(float, clutchInertia, 0.25f, 0.0f, 5.0f)                                    \
  X(bool, useClutchMarginAtFirstGear, false, 0, 1)                              \
  X(bool, semiAutomaticGear, false, 0, 1)                                       \
  X(bool, permanentGas, false, 0, 1)                                            \
  /* Helpers. */                                                                \
  X(bool, ABS, true, 0, 1)                                                      \
  X(bool, TCS, true, 0, 1)                                                      \
  X(bool, ESP, true, 0, 1)                                                      \
  X(bool, steeringHelper, true, 0, 1)                                           \
  X(bool, tractionHelper, true, 0, 1)                                           \
  X(float, ABSThreshold, 0.35f, 0.0f, 1.0f)                                     \
  X(float, TCSStrength, 1.0f, 0.0f, 1.0f)                                       \
  X(float, ESPThreshold, 0.25f, 0.0f, 1.0f)                                     \
  X(float, ESPStrength, 0.5f, 0.0f, 1.0f)                                       \
  X(float, steerHelperLinearVelStrength, 0.1f, 0.0f, 1.0f)                      \
  X(float, steerHelperAngularVelStrength, 0.1f, 0.0f, 1.0f)                     \
  X(float, tractionHelperStrength, 0.1f, 0.0f, 1.0f)                            \
  X(bool, applyCounterSteering, true, 0, 1)                                     \
  X(float, counterSteeringFactor, 1.0f, 0.0f, 5.0f)                             \
  /* Boost: amount 0..100, used per second while boosting, regained after */    \
  /* NoSRegenerateTime seconds since the last use. */                           \
  X(bool, useNOS, false, 0, 1)                                                  \
  X(float, NoS, 100.0f, 0.0f, 100.0f)                                           \
  X(float, NoSConsumption, 25.0f, 0.0f, 1000.0f)                                \
  X(float, NoSRegenerateTime, 10.0f, 0.0f, 600.0f)                              \
  X(bool, useTurbo, false, 0, 1)                                                \
  /* Collisions: minimumCollisionForce in m/s of relative speed. */             \
  X(bool, useDamage, true, 0, 1)                                                \
  X(float, minimumCollisionForce, 5.0f, 0.0f, 1000.0f)                          \
  X(float, damageMultiplier, 1.0f, 0.0f, 100.0f)                                \
  X(int, maximumContactSparkle, 5, 0, 64)                                       \
  /* Sound levels. */                                                           \
  X(float, minEngineSoundPitch, 0.75f, 0.0f, 5.0f)                              \
  X(float, maxEngineSoundPitch, 1.75f, 0.0f, 5.0f)                              \
  X(float, minEngineSoundVolume, 0.05f, 0.0f, 1.0f)                             \
  X(float, maxEngineSoundVolume, 0.85f, 0.0f, 1.0f)

// Sound clip names (empty plays nothing); the defaults are the engine's
// built-in clips.
#define VEXA_CAR_TUNING_CLIPS(X)           \
  X(engineClipHigh, "engine_high")         \
  X(engineClipMed, "engine_medium")        \
  X(engineClipLow, "engine_low")           \
  X(engineClipIdle, "engine_idle")         \
  X(engineClipHighOff, "engine_high_off")  \
  X(engineClipMedOff, "engine_medium_off") \
  X(engineClipLowOff, "engine_low_off")    \
  X(engineStartClip, "engine_start")       \
  X(reversingClip, "reverse")              \
  X(windClip, "wind")                      \
  X(brakeClip, "brake")                    \
  X(NOSClip, "nos")                        \
  X(turboClip, "turbo")

struct VexaCarTuning {
#define VEXA_TUNING_MEMBER(type, name, value, lo, hi) type name = value;
  VEXA_CAR_TUNING_NUMBERS(VEXA_TUNING_MEMBER)
#undef VEXA_TUNING_MEMBER
#define VEXA_TUNING_CLIP(name, value) std::string name = value;
  VEXA_CAR_TUNING_CLIPS(VEXA_TUNING_CLIP)
#undef VEXA_TUNING_CLIP
  // Fields read by their own rules (names, tables, a layer list).
  WheelType _wheelTypeChoise = WheelType::RWD;
  SteeringWheelRotateAround steeringWheelRotateAround = SteeringWheelRotateAround::XAxis;
  // Authored tables, used when the matching auto-generation is off.
  std::vector<TorqueCurve> engineTorqueCurve;  // per gear: [[speed, multiplier], ...]
  std::vector<float> maxSpeedForGear;
  std::vector<float> targetSpeedForGear;
  uint32_t damageFilter = engine::Layers::AllLayers;  // JSON: list of layer names
  AudioType audioType = AudioType::OneSource;
};

// Reads a tuning record from the JSON object at `path` of a content file
// (keys are the field names above); keys it leaves out keep `out`'s
// values. Unknown keys, wrong types and values out of range fail in
// `reader`, naming the field ("vehicle.tuning.engineTorque").
void ReadCarTuning(content::JsonReader& reader, const nlohmann::json& object,
                   const std::string& path, VexaCarTuning& out);
