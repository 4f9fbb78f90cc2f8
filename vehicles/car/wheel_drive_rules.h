#pragma once
// The per-wheel drive, brake and friction laws as plain functions: torque
// split by layout, traction control, the speed limit, anti-lock, stability
// braking and the drift preset's friction values. Torques in N·m, slips as
// the physics wheel reports them, speeds in km/h. Inline: each wheel runs
// them every physics step.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/math/mathf.h"
#include "engine/physics/wheel_collider.h"
#include "vehicles/car/vexa_types.h"

// Front and rear are the controller's four named wheels, ExtraRear its extra
// rear axles; Free is any other wheel under the car: never driven or
// steered, braked like a rear wheel.
enum class Axle { Front, Rear, ExtraRear, Free };

// Share of engineTorque a wheel receives; nothing when the layout does not
// drive it (it keeps its previous motor torque).
inline std::optional<float> DriveShare(WheelType layout, Axle axle, float biased, bool driveExtra) {
  if (axle == Axle::Free) return std::nullopt;
  if (axle == Axle::ExtraRear) return driveExtra ? std::optional<float>(1.0f) : std::nullopt;
  const bool front = axle == Axle::Front;
  switch (layout) {
    case WheelType::FWD:
      return front ? std::optional<float>(1.0f) : std::nullopt;
    case WheelType::RWD:
      return front ? std::nullopt : std::optional<float>(1.0f);
    case WheelType::AWD:
      return 1.0f;
    case WheelType::BIASED:
      return front ? (100.0f - biased) / 100.0f : biased / 100.0f;
  }
  return std::nullopt;
}

// Traction control: does nothing under 100 rpm; above it a forward slip over
// `startSlipValue` cuts the torque by slip × T × strength (at most
// engineTorque and at most T itself), a smaller (negative) slip trims it
// likewise.
inline float TractionControl(float T, float rpm, float f, float startSlip, float strength,
                             float engineTorque, bool& act) {
  if (std::fabs(rpm) < 100.0f) {
    act = false;
    return T;
  }
  // The cut is at most the wheel's own torque: a wheel with a small share of
  // the engine (the front of a biased layout) would otherwise be driven
  // against its turning and stay locked spinning the wrong way.
  const float most = std::min(engineTorque, std::fabs(T));
  if (f > startSlip) {
    act = true;
    return T - engine::Mathf::Clamp(f * T * strength, 0.0f, most);
  }
  act = false;
  return T + engine::Mathf::Clamp(f * T * strength, -most, 0.0f);
}

struct MotorInputs {
  bool engineRunning = true;
  float speed = 0.0f;
  float maxspeed = 220.0f;
  float clutchInput = 0.0f;
  float effectiveBoost = 1.0f;
  float effectiveGas = 0.0f;
  float curveValue = 1.0f;  // torque curve of the current gear at wheel speed × direction
  int direction = 1;
};
// Motor torque put on the wheel; exactly 0 above maxspeed or with the engine off.
inline float WheelMotorTorque(float T, const MotorInputs& in) {
  if (in.speed > in.maxspeed || !in.engineRunning) return 0.0f;
  const float dir = static_cast<float>(in.direction);
  return T * (1.0f - in.clutchInput) * in.effectiveBoost * in.effectiveGas * in.curveValue * dir;
}

// Brake torque from the pedals and handbrake; nothing when the wheel keeps
// its previous brake torque (front wheels under the handbrake).
inline std::optional<float> PedalBrakeTorque(Axle axle, float brakeTorque, float brake,
                                             float handbrake) {
  const bool front = axle == Axle::Front;
  if (handbrake <= 0.5f) {
    const float b = brakeTorque * engine::Mathf::Clamp01(brake);
    return front ? b : b * 0.5f;
  }
  if (front) return std::nullopt;
  return brakeTorque * handbrake;
}
// Anti-lock: releases the brake (0) when |slip| × clamp01(B) reaches the threshold.
inline float AntiLock(float brake, float forwardSlip, float threshold, bool& act) {
  if (std::fabs(forwardSlip) * engine::Mathf::Clamp01(brake) >= threshold) {
    act = true;
    return 0.0f;
  }
  act = false;
  return brake;
}

enum class WheelCorner { FrontLeft, FrontRight, RearLeft, RearRight, Other };
// Stability braking of one wheel, or nothing when ESP leaves it alone.
inline std::optional<float> StabilityBrake(WheelCorner corner, bool under, bool over,
                                           float frontSlip, float rearSlip, float brakeTorque,
                                           float strength) {
  const float k = brakeTorque * strength;
  switch (corner) {
    case WheelCorner::FrontLeft:
      if (under) return k * std::fmax(0.0f, -rearSlip);
      break;
    case WheelCorner::FrontRight:
      if (under) return k * std::fmax(0.0f, rearSlip);
      break;
    case WheelCorner::RearLeft:
      if (over) return k * std::fmax(0.0f, -frontSlip);
      break;
    case WheelCorner::RearRight:
      if (over) return k * std::fmax(0.0f, frontSlip);
      break;
    case WheelCorner::Other:
      break;
  }
  return std::nullopt;
}

// Drift preset: friction curve values shaped by how much the car slides.
// s = sideways body speed (m/s)² / 10 + 0.5 × forward slip².
struct DriftStiffnessBounds {
  float minForwardStiffness = 0.75f, maxForwardStiffness = 1.0f;
  float minSidewaysStiffness = 0.75f, maxSidewaysStiffness = 1.0f;
};
void ApplyDriftFriction(bool front, float sidewaysBodySpeed, float forwardSlip,
                        const DriftStiffnessBounds& bounds, engine::WheelFrictionCurve& forward,
                        engine::WheelFrictionCurve& sideways);
