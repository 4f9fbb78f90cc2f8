/*
 * Applies a behaviour preset by editing the caller's tuning, friction curves and force point in
 * place. Some values are simply assigned; others are only limited, so a tuned value already inside
 * the preset's range survives. Nothing is remembered between calls: applying a second preset works
 * on what the first one left, so for example Simulator after Drift keeps the helpers on. Repeating
 * the same preset changes nothing further.
 */
#include "vehicles/car/behavior_presets.h"

#include <algorithm>

#include "engine/math/mathf.h"

using engine::Mathf::Clamp;

namespace {

void HelpersOn(VexaCarTuning& t) {
  t.steeringHelper = true;
  t.tractionHelper = true;
}
// Called for SemiArcade, Drift and Fun; Simulator and Racing leave the three flags as tuned.
void AssistsOff(VexaCarTuning& t) {
  t.ABS = false;
  t.TCS = false;
  t.ESP = false;
}
// Raises a softer bar to `least` and keeps a stiffer one, front and rear separately: with 10000, a
// front of 4000 becomes 10000 while a rear of 12000 stays.
void AntiRollAtLeast(VexaCarTuning& t, float least) {
  t.antiRollFrontHorizontal = std::max(t.antiRollFrontHorizontal, least);
  t.antiRollRearHorizontal = std::max(t.antiRollRearHorizontal, least);
}

struct CurveShape {
  float extremumSlip, extremumValue, asymptoteSlip, asymptoteValue;
};
void Shape(engine::WheelFrictionCurve& c, const CurveShape& s) {
  c.extremumSlip = s.extremumSlip;
  c.extremumValue = s.extremumValue;
  c.asymptoteSlip = s.asymptoteSlip;
  c.asymptoteValue = s.asymptoteValue;
}

}  // namespace

void ApplyVehiclePreset(BehaviorType preset, VexaCarTuning& t, float& angularDrag) {
  switch (preset) {
    case BehaviorType::Simulator:
      AntiRollAtLeast(t, 1000.0f);
      break;
    case BehaviorType::Racing:
      HelpersOn(t);
      t.steerHelperLinearVelStrength = Clamp(t.steerHelperLinearVelStrength, 0.25f, 1.0f);
      t.steerHelperAngularVelStrength = Clamp(t.steerHelperAngularVelStrength, 0.25f, 1.0f);
      t.tractionHelperStrength = Clamp(t.tractionHelperStrength, 0.25f, 1.0f);
      AntiRollAtLeast(t, 10000.0f);
      break;
    case BehaviorType::SemiArcade:
      HelpersOn(t);
      AssistsOff(t);
      t.steerHelperLinearVelStrength = Clamp(t.steerHelperLinearVelStrength, 0.5f, 1.0f);
      t.steerHelperAngularVelStrength = 1.0f;
      t.tractionHelperStrength = Clamp(t.tractionHelperStrength, 0.25f, 1.0f);
      AntiRollAtLeast(t, 10000.0f);
      t.gearShiftingDelay = std::min(t.gearShiftingDelay, 0.1f);
      break;
    case BehaviorType::Drift:
      HelpersOn(t);
      AssistsOff(t);
      t.highspeedsteerAngle = Clamp(t.highspeedsteerAngle, 40.0f, 50.0f);
      t.highspeedsteerAngleAtspeed = Clamp(t.highspeedsteerAngleAtspeed, 100.0f, t.maxspeed);
      // The helpers are on in this preset but nearly without strength: these three are assigned,
      // so whatever the tuning held is lost.
      t.steerHelperAngularVelStrength = 0.05f;
      t.steerHelperLinearVelStrength = 0.0f;
      t.tractionHelperStrength = 0.05f;
      t.engineTorque = std::max(t.engineTorque, 2000.0f);
      AntiRollAtLeast(t, 1000.0f);
      t.gearShiftingDelay = std::min(t.gearShiftingDelay, 0.15f);
      angularDrag = Clamp(angularDrag, 0.5f, 1.0f);
      break;
    // Differs from SemiArcade in leaving tractionHelperStrength as tuned, widening the high-speed
    // steering and doubling the anti-roll minimum.
    case BehaviorType::Fun:
      HelpersOn(t);
      AssistsOff(t);
      t.steerHelperLinearVelStrength = Clamp(t.steerHelperLinearVelStrength, 0.5f, 1.0f);
      t.steerHelperAngularVelStrength = 1.0f;
      t.highspeedsteerAngle = Clamp(t.highspeedsteerAngle, 30.0f, 50.0f);
      t.highspeedsteerAngleAtspeed = Clamp(t.highspeedsteerAngleAtspeed, 100.0f, t.maxspeed);
      AntiRollAtLeast(t, 20000.0f);
      t.gearShiftingDelay = std::min(t.gearShiftingDelay, 0.1f);
      break;
    case BehaviorType::Custom:
      break;
  }
}

void ApplyWheelPreset(BehaviorType preset, engine::WheelFrictionCurve& fwd,
                      engine::WheelFrictionCurve& side, float& forcePoint) {
  // One preset's wheel values: the two curve shapes replace the wheel's own, while the force point
  // is only kept between forceMin and forceMax.
  struct Row {
    CurveShape forward, sideways;
    float forceMin, forceMax;
  };
  Row row{};
  switch (preset) {
    case BehaviorType::Simulator:
      row = {{0.2f, 1, 0.8f, 0.75f}, {0.25f, 1, 0.5f, 0.75f}, 0, 1};
      break;
    case BehaviorType::Racing:
      row = {{0.2f, 1, 0.8f, 0.75f}, {0.3f, 1, 0.25f, 0.75f}, 0.25f, 1};
      break;
    case BehaviorType::SemiArcade:
      row = {{0.2f, 2, 2, 2}, {0.25f, 2, 2, 2}, 0.35f, 1};
      break;
    case BehaviorType::Drift:
      row = {{0.3f, 1, 0.8f, 1}, {0.3f, 1, 0.5f, 1}, 0.1f, 1};
      break;
    case BehaviorType::Fun:
      row = {{0.2f, 2, 2, 2}, {0.25f, 2, 2, 2}, 0.35f, 1};
      break;
    case BehaviorType::Custom:
      // Must leave before the Shape calls, since `row` is still all zeros here and would flatten
      // both curves.
      return;
  }
  Shape(fwd, row.forward);
  Shape(side, row.sideways);
  // A force point of 0.1 becomes 0.25 under Racing and 0.35 under SemiArcade or Fun, and stays 0.1
  // under Simulator and Drift.
  forcePoint = Clamp(forcePoint, row.forceMin, row.forceMax);
}
