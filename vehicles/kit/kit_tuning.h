#pragma once
// The authored settings of a race-kit vehicle (Car_Controller,
// Motorbike_Controller): read-only content data, kept apart from the
// controllers' run-time state. Units: torques N·m, forces N, speeds in the
// vehicle's speed unit (mph or km/h), angles degrees, rates per second.
// CarDefaults() and MotorbikeDefaults() give each family's defaults; a
// vehicle file's "tuning" object overrides any field by its name.
#include <string>
#include <vector>

#include "content/builder/common/json_reader.h"
#include "engine/math/vector.h"
#include "vehicles/car/load_status.h"

enum class Propulsion { RWD = 0, FWD = 1, AWD = 2 };
enum class SpeedUnit { MPH = 0, KPH = 1 };

// Body speed (m/s) to the speed unit.
inline float SpeedUnitFactor(SpeedUnit unit) { return unit == SpeedUnit::MPH ? 2.237f : 3.6f; }

struct KitTuning {
  Propulsion _propulsion = Propulsion::RWD;  // the car only; a motorbike drives its rear wheel
  SpeedUnit _speedUnit = SpeedUnit::MPH;
  float engineTorque = 800.0f;
  float brakeTorque = 2000.0f;
  float handbrakeTourque = 6000.0f;  // the car only
  float maxSteerAngle = 30.0f;
  float maxSteerAngleAtHighSpeed = 15.0f;  // kept for content; the steering law does not use it
  float topSpeed = 150.0f;
  float boost = 100.0f;  // N along forward while under the speed limit with throttle
  float maxReverseSpeed = 75.0f;
  float brakeForce = 15000.0f;  // N against forward while braking
  int numberOfGears = 6;        // display gearbox
  float antiRollAmount = 8000.0f;
  float downforce = 50.0f;
  float steerHelper = 0.8f;
  float traction = 0.5f;
  float forwardSlipLimit = 0.4f;
  float sidewaySlipLimit = 0.35f;
  engine::Vector3 centerOfMass{0.0f, 0.3f, 0.0f};  // body space, m
  bool enableSlipstream = true;
  float slipstreamRayHeight = 0.0f;
  float slipstreamRayLength = 20.0f;
  float slipstreamStrength = 2.5f;
  bool enableNitro = true;
  float nitroStrength = 5.0f;     // m/s² along forward
  float addedNitroSpeed = 25.0f;  // kept for content; only nitroAddedSpeed sets the nitro top speed
  float nitroAddedSpeed = 20.0f;  // nitroTopSpeed = topSpeed + this
  float nitroRegenerationRate = 0.1f;
  float nitroDepletionRate = 0.25f;
  // Motorbike lean.
  float leanAmount = 60.0f;
  float maxLeanAngle = 40.0f;
  float leanDamping = 2.5f;
  // Sounds (clips by name, engine/audio/clip_library.h).
  std::string engineSound = "engine_medium";
  std::string nitroSound = "nos";
  std::vector<std::string> crashSounds{"crash_1", "crash_2", "crash_3"};
  std::string skidSound = "skid";

  static KitTuning CarDefaults() { return {}; }
  static KitTuning MotorbikeDefaults();
};

// Reads the object at `path` of `file` into `out` (absent keys keep its
// values; unknown keys, wrong types and values out of range fail naming the
// field, leaving `out` as it was).
LoadStatus ReadKitTuning(const content::Json& object, const std::string& file,
                         const std::string& path, KitTuning& out);
