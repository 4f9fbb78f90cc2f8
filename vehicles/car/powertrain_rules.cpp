/*
 * Stateless rules for pedals, engine speed, clutch and gear choice. Anything that must last
 * between steps, such as the rev cut, the reverse permission or the clutch position, comes in as
 * an argument and goes back as the result, so the caller has to store it and pass it in again.
 */
#include "vehicles/car/powertrain_rules.h"

#include <cmath>

#include "engine/math/mathf.h"

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;

// In automatic mode the pedals swap roles whenever direction is not 1, so the brake pedal drives
// the car backwards; EffectiveBrake makes the matching swap.
float EffectiveGas(const PedalState& p) {
  if (p.fuelTank <= 0.0f || p.fuelInput <= 0.0f) return 0.0f;
  if (p.changingGear || p.cutGas) return 0.0f;
  const float pedal = p.automaticMode && p.direction != 1 ? p.brakeInput : p.gasInput;
  return Clamp01(pedal);
}

float EffectiveBrake(const PedalState& p) {
  if (!p.automaticMode) return Clamp01(p.brakeInput);
  if (p.cutGas) return 0.0f;
  return Clamp01(p.direction != 1 ? p.gasInput : p.brakeInput);
}

float EffectiveBoost(float boostInput, bool useNOS, float NoS, float effectiveGas) {
  return useNOS && NoS > 5.0f && effectiveGas >= 0.5f ? boostInput : 1.0f;
}

// With the clutch closed the wheels set the result: 20 km/h in a gear topping at 40 gives 0.5.
// Fully open, only gas and idle count. Multiplying by direction makes backward rolling positive in
// reverse.
float EngineTargetFraction(float clutch, float wheelSpeed, int direction, float gearTop, float gas,
                           float idle) {
  const float drive = gearTop > 0.0f ? (1.0f - clutch) * (wheelSpeed * direction) / gearTop : 0.0f;
  return Clamp01(Lerp(0.0f, 1.0f, drive) + gas * clutch + idle);
}

// The change is per call, not scaled by time: with inertia 1 the rpm moves at most 100 each step.
float StepRawEngineRpm(float raw, float maxRpm, float target, float inertia, float fuel) {
  const float top = maxRpm * 1.1f;
  raw = engine::Mathf::MoveTowards(raw, top * target, inertia * 100.0f);
  return Clamp(raw, 0.0f, top) * fuel;
}

float SmoothEngineRpm(float rpm, float raw, float maxRpm, float dt) {
  // At a 0.02 s step the follow factor runs from 0.1 at zero rpm to 1 at maxRpm, where the
  // smoothed value equals raw.
  const float follow = Lerp(5.0f * dt, 50.0f * dt, maxRpm > 0.0f ? raw / maxRpm : 1.0f);
  return Lerp(rpm, raw, follow);
}

float IdleInput(bool engineRunning, float rpm, float minRpm) {
  if (!engineRunning) return 0.0f;
  if (!(minRpm > 0.0f)) return 0.0f;
  return Lerp(1.0f, 0.0f, rpm / minRpm);
}

// The gap stops the cut from flickering: with a 7000 maximum it starts at 7000, ends below 6650
// and keeps its last state in between.
bool RevLimiterCut(bool cutGas, bool use, float rpm, float maxRpm) {
  if (use && rpm >= maxRpm) return true;
  if (rpm < 0.95f * maxRpm) return false;
  return cutGas;
}

bool CanGoReverse(bool now, bool autoReverse, float brake, float speed, float forwardMs) {
  if (autoReverse) return true;
  // Tested before the refusal below, so a light brake of 0.3 at 4.5 km/h (1.25 m/s) still permits
  // reverse.
  if (brake < 0.5f && speed < 5.0f) return true;
  if (brake > 0.0f && forwardMs > 1.0f) return false;
  return now;
}

float ClutchTarget(const ClutchState& c) {
  if (c.currentGear != 0) return c.changingGear ? 1.0f : 0.0f;
  if (c.useClutchMarginAtFirstGear && c.launched < 0.25f) {
    // Holds the clutch open at a standstill, closing as the car rolls.
    return c.speed > 0.0f ? 1.0f / c.speed : 1.0f;
  }
  const float ratio =
      c.firstGearShiftSpeed > 0.0f ? c.rearWheelSpeed / c.firstGearShiftSpeed : 1.0f;
  // No gas gives 1, fully open. At full gas the target falls from clutchInertia at rest to 0 at
  // the shift speed, so 0.25 becomes 0.125 halfway.
  return Lerp(1.0f, Lerp(c.clutchInertia, 0.0f, ratio), std::fabs(c.effectiveGas));
}

float StepClutch(float clutch, float target, float dt, bool cutGas, float handbrake, bool NGear) {
  clutch = Lerp(clutch, target, 5.0f * dt);
  // The overrides come after the blend so that they open the clutch at once instead of over
  // several steps.
  if (cutGas || handbrake >= 0.1f) clutch = 1.0f;
  if (NGear) clutch = 1.0f;
  return Clamp01(clutch);
}

// Reverse changes are tested first and need full automatic mode; the forward shifts below also run
// in semi-automatic.
ShiftDecision DecideShift(const GearboxState& g) {
  const bool automaticMode = g.automaticGear && !g.semiAutomaticGear;
  if (!g.externalController && g.effectiveBrake > 0.9f && g.forwardSpeedMs < 1.0f &&
      g.canGoReverseNow && automaticMode && !g.changingGear && g.direction != -1)
    return {ShiftKind::EngageReverse, -1};
  if (Clamp01(g.brakePedal) < 0.1f && g.forwardSpeedMs > -1.0f && g.direction == -1 &&
      !g.changingGear && automaticMode)
    return {ShiftKind::LeaveReverse, 0};
  if (!g.automaticGear || g.changingGear || !g.targetSpeedForGear) return {};
  const std::vector<float>& targets = *g.targetSpeedForGear;
  const int gear = g.currentGear;
  if (gear < g.totalGears - 1 && gear >= 0 && gear < static_cast<int>(targets.size()) &&
      g.speed >= 0.9f * targets[gear] && g.frontLeftRpm > 0.0f &&
      !(g.semiAutomaticGear && g.direction == -1))
    return {ShiftKind::Up, gear + 1};
  // Uses the same table entry as the up-shift into this gear, with a gap against hunting: a target
  // of 100 shifts up at 90 and down below 70.
  if (gear > 0 && gear - 1 < static_cast<int>(targets.size()) &&
      g.speed < 0.7f * targets[gear - 1] && g.direction != -1)
    return {ShiftKind::Down, gear - 1};
  return {};
}

float GearboxBodyDrag(float rawBrake, int direction) {
  return rawBrake >= 0.8f && direction == 1 ? 1.5f : 0.05f;
}
