#include "vehicles/car/wheel_drive_rules.h"

#include <cmath>

#include "engine/math/mathf.h"

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

std::optional<float> DriveShare(WheelType layout, Axle axle, float biased, bool driveExtra) {
  if (axle == Axle::Free) return std::nullopt;
  if (axle == Axle::ExtraRear) return driveExtra ? std::optional<float>(1.0f) : std::nullopt;
  const bool front = axle == Axle::Front;
  switch (layout) {
    case WheelType::FWD: return front ? std::optional<float>(1.0f) : std::nullopt;
    case WheelType::RWD: return front ? std::nullopt : std::optional<float>(1.0f);
    case WheelType::AWD: return 1.0f;
    case WheelType::BIASED: return front ? (100.0f - biased) / 100.0f : biased / 100.0f;
  }
  return std::nullopt;
}

float TractionControl(float T, float rpm, float f, float startSlip, float strength, float engineTorque,
                      bool& act) {
  if (std::fabs(rpm) < 100.0f) {
    act = false;
    return T;
  }
  if (f > startSlip) {
    act = true;
    return T - Clamp(f * T * strength, 0.0f, engineTorque);
  }
  act = false;
  return T + Clamp(f * T * strength, -engineTorque, 0.0f);
}

float WheelMotorTorque(float T, const MotorInputs& in) {
  if (in.speed > in.maxspeed || !in.engineRunning) return 0.0f;
  const float dir = static_cast<float>(in.direction);
  return T * (1.0f - in.clutchInput) * in.effectiveBoost * in.effectiveGas * in.curveValue * dir;
}

std::optional<float> PedalBrakeTorque(Axle axle, float brakeTorque, float brake, float handbrake) {
  const bool front = axle == Axle::Front;
  if (handbrake <= 0.5f) {
    const float b = brakeTorque * Clamp01(brake);
    return front ? b : b * 0.5f;
  }
  if (front) return std::nullopt;
  return brakeTorque * handbrake;
}

float AntiLock(float brake, float forwardSlip, float threshold, bool& act) {
  if (std::fabs(forwardSlip) * Clamp01(brake) >= threshold) {
    act = true;
    return 0.0f;
  }
  act = false;
  return brake;
}

std::optional<float> StabilityBrake(WheelCorner corner, bool under, bool over, float frontSlip,
                                    float rearSlip, float brakeTorque, float strength) {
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
    case WheelCorner::Other: break;
  }
  return std::nullopt;
}

void ApplyDriftFriction(bool front, float sidewaysBodySpeed, float forwardSlip,
                        const DriftStiffnessBounds& b, engine::WheelFrictionCurve& fwd,
                        engine::WheelFrictionCurve& side) {
  const float s = sidewaysBodySpeed * sidewaysBodySpeed / 10.0f + 0.5f * forwardSlip * forwardSlip;
  // The rear bounds cross (1.0 and 1.2 against the upper bounds): the game's
  // Clamp gives the lower bound below it and the upper bound otherwise.
  const float lowExtremum = front ? 0.1f : 1.0f;
  const float lowAsymptote = front ? 0.1f : 1.2f;
  fwd.extremumValue = Clamp(1.0f - s, lowExtremum, b.maxForwardStiffness);
  fwd.asymptoteValue = Clamp(0.75f - 0.5f * s, lowAsymptote, b.minForwardStiffness);
  side.extremumValue = Clamp(1.0f - s, 0.5f, b.maxSidewaysStiffness);
  side.asymptoteValue = Clamp(0.75f - 0.5f * s, 0.5f, b.minSidewaysStiffness);
}
