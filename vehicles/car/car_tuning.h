#pragma once
// The authored tuning of one vehicle: what a vehicle template sets on its
// controller. The defaults are those a new controller starts with; a
// template's JSON overrides any of them by field name. The controller
// carries these fields itself (Vexa_CarControllerV3 derives from this
// record), so the race, the drivers and the displays read them by name.
//
// Units: speeds km/h, torques N·m, angles degrees, times seconds.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/layers.h"
#include "vehicles/car/load_status.h"
#include "vehicles/car/torque_curve.h"
#include "vehicles/car/vexa_types.h"


struct VexaCarTuning {
  // Drive layout.
  WheelType _wheelTypeChoise = WheelType::RWD;
  float biasedWheelTorque = 100.0f;  // %, BIASED: share on the rear axle
  bool applyEngineTorqueToExtraRearWheelColliders = true;
  // Cockpit steering wheel and body lean visuals.
  SteeringWheelRotateAround steeringWheelRotateAround = SteeringWheelRotateAround::XAxis;
  float steeringWheelAngleMultiplier = 3.0f;
  float chassisVerticalLean = 4.0f;
  float chassisHorizontalLean = 4.0f;
  // Engine.
  float engineTorque = 2000.0f;  // peak motor torque per driven wheel
  float brakeTorque = 2000.0f;
  float minEngineRPM = 1000.0f;
  float maxEngineRPM = 7000.0f;
  float engineInertia = 1.0f;  // rpm change per physics step = engineInertia × 100
  bool useRevLimiter = true;
  bool useExhaustFlame = true;
  bool autoGenerateGearCurves = true;
  bool autoGenerateTargetSpeedsForChangingGear = true;
  // Authored tables, used when the matching auto-generation is off.
  std::vector<TorqueCurve> engineTorqueCurve;
  std::vector<float> maxSpeedForGear;
  std::vector<float> targetSpeedForGear;
  // Steering.
  float steerAngle = 40.0f;  // low-speed maximum wheel angle
  float highspeedsteerAngle = 15.0f;
  float highspeedsteerAngleAtspeed = 100.0f;
  // Body.
  float antiRollFrontHorizontal = 5000.0f;
  float antiRollRearHorizontal = 5000.0f;
  float antiRollVertical = 0.0f;
  float maxspeed = 220.0f;  // motor torque is cut above it
  // Fuel and heat.
  bool useFuelConsumption = false;
  float fuelTankCapacity = 62.0f;
  float fuelTank = 62.0f;
  float fuelConsumptionRate = 0.1f;
  bool useEngineHeat = false;
  float engineHeat = 15.0f;
  float engineCoolingWaterThreshold = 60.0f;
  float engineHeatRate = 1.0f;
  float engineCoolRate = 1.0f;
  // Gearbox.
  int totalGears = 6;
  float gearShiftingDelay = 0.35f;
  float gearShiftingThreshold = 0.85f;
  float clutchInertia = 0.25f;
  bool useClutchMarginAtFirstGear = false;
  bool semiAutomaticGear = false;
  bool permanentGas = false;
  // Helpers.
  bool ABS = true;
  bool TCS = true;
  bool ESP = true;
  bool steeringHelper = true;
  bool tractionHelper = true;
  float ABSThreshold = 0.35f;
  float TCSStrength = 1.0f;
  float ESPThreshold = 0.25f;
  float ESPStrength = 0.5f;
  float steerHelperLinearVelStrength = 0.1f;
  float steerHelperAngularVelStrength = 0.1f;
  float tractionHelperStrength = 0.1f;
  bool applyCounterSteering = true;
  float counterSteeringFactor = 1.0f;
  // Boost.
  bool useNOS = false;
  float NoS = 100.0f;            // amount 0..100
  float NoSConsumption = 25.0f;  // per second while boosting
  float NoSRegenerateTime = 10.0f;  // seconds since the last use
  bool useTurbo = false;
  // Collisions.
  bool useDamage = true;
  uint32_t damageFilter = engine::Layers::AllLayers;  // JSON: list of layer names
  float minimumCollisionForce = 5.0f;  // m/s of relative speed
  float damageMultiplier = 1.0f;
  int maximumContactSparkle = 5;
  // Sound: clip names (empty plays nothing) and levels.
  AudioType audioType = AudioType::OneSource;
  // The defaults are the engine's built-in clips.
  std::string engineClipHigh = "engine_high";
  std::string engineClipMed = "engine_medium";
  std::string engineClipLow = "engine_low";
  std::string engineClipIdle = "engine_idle";
  std::string engineClipHighOff = "engine_high_off";
  std::string engineClipMedOff = "engine_medium_off";
  std::string engineClipLowOff = "engine_low_off";
  std::string engineStartClip = "engine_start";
  std::string reversingClip = "reverse";
  std::string windClip = "wind";
  std::string brakeClip = "brake";
  std::string NOSClip = "nos";
  std::string turboClip = "turbo";
  float minEngineSoundPitch = 0.75f;
  float maxEngineSoundPitch = 1.75f;
  float minEngineSoundVolume = 0.05f;
  float maxEngineSoundVolume = 0.85f;
};

// Reads a tuning record from a JSON object (keys are the field names
// above); keys it leaves out keep `out`'s values. Unknown keys are errors.
LoadStatus ReadCarTuning(const nlohmann::json& object, const std::string& where,
                         VexaCarTuning& out);
