/*
 * Applies each behaviour preset to a car's tuning and to a wheel's friction curves, and compares
 * the results with tables of expected numbers. The preset functions change the caller's values in
 * place, so each case starts from fresh ones. Starting values are picked to differ from the
 * expected result where a preset should write, which tells a written value from one that was left
 * alone.
 */
#include <gtest/gtest.h>

#include "vehicles/car/behavior_presets.h"

namespace {

TEST(VehiclePresets, EachPresetReshapesTheHelpersAsItsTableSays) {
  struct Case {
    BehaviorType preset;
    bool assists;  // ABS, TCS, ESP left on
    float antiRollAtLeast;
    float linear, angular, traction;
    float shiftDelay;
  };
  const Case cases[] = {
      {BehaviorType::Simulator, true, 5000.0f, 0.1f, 0.1f, 0.1f, 0.35f},
      {BehaviorType::Racing, true, 10000.0f, 0.25f, 0.25f, 0.25f, 0.35f},
      {BehaviorType::SemiArcade, false, 10000.0f, 0.5f, 1.0f, 0.25f, 0.1f},
      {BehaviorType::Drift, false, 5000.0f, 0.0f, 0.05f, 0.05f, 0.15f},
      {BehaviorType::Fun, false, 20000.0f, 0.5f, 1.0f, 0.1f, 0.1f},
      {BehaviorType::Custom, true, 5000.0f, 0.1f, 0.1f, 0.1f, 0.35f},
  };
  for (const Case& c : cases) {
    VexaCarTuning t;
    // Both helpers start switched off, so finding them on shows that the preset did it. Simulator
    // and Custom leave them off.
    t.steeringHelper = false;
    t.tractionHelper = false;
    float angularDrag = 0.05f;
    ApplyVehiclePreset(c.preset, t, angularDrag);
    const std::string name(BehaviorTypeName(c.preset));
    EXPECT_EQ(t.ABS && t.TCS && t.ESP, c.assists) << name;
    EXPECT_FLOAT_EQ(t.antiRollFrontHorizontal, c.antiRollAtLeast) << name;
    EXPECT_FLOAT_EQ(t.antiRollRearHorizontal, c.antiRollAtLeast) << name;
    EXPECT_FLOAT_EQ(t.steerHelperLinearVelStrength, c.linear) << name;
    EXPECT_FLOAT_EQ(t.steerHelperAngularVelStrength, c.angular) << name;
    EXPECT_FLOAT_EQ(t.tractionHelperStrength, c.traction) << name;
    EXPECT_FLOAT_EQ(t.gearShiftingDelay, c.shiftDelay) << name;
    const bool helpersOn = c.preset != BehaviorType::Simulator && c.preset != BehaviorType::Custom;
    EXPECT_EQ(t.steeringHelper && t.tractionHelper, helpersOn) << name;
    // Drift lifts the angular drag from 0.05 to 0.5; the other presets do not touch it.
    EXPECT_FLOAT_EQ(angularDrag, c.preset == BehaviorType::Drift ? 0.5f : 0.05f) << name;
  }
}

TEST(VehiclePresets, DriftAndFunWidenHighSpeedSteeringWithinTopSpeed) {
  VexaCarTuning drift;
  // This drag starts too high for Drift and comes down to 1.0, while the table test above starts
  // too low and comes up to 0.5.
  float drag = 2.0f;
  ApplyVehiclePreset(BehaviorType::Drift, drift, drag);
  EXPECT_FLOAT_EQ(drift.highspeedsteerAngle, 40.0f);
  EXPECT_FLOAT_EQ(drift.highspeedsteerAngleAtspeed, 100.0f);
  EXPECT_FLOAT_EQ(drag, 1.0f);
  VexaCarTuning slow;
  slow.maxspeed = 80.0f;  // bounds 100..80 cross: 100 is not below 100, so the upper bound
  // Below what Drift accepts, so the preset raises it to 2000.
  slow.engineTorque = 900.0f;
  ApplyVehiclePreset(BehaviorType::Drift, slow, drag);
  EXPECT_FLOAT_EQ(slow.highspeedsteerAngleAtspeed, 80.0f);
  EXPECT_FLOAT_EQ(slow.engineTorque, 2000.0f);
  VexaCarTuning fun;
  ApplyVehiclePreset(BehaviorType::Fun, fun, drag);
  EXPECT_FLOAT_EQ(fun.highspeedsteerAngle, 30.0f);
}

TEST(WheelPresets, FrictionShapesKeepTheAuthoredStiffnessAndClampTheForcePoint) {
  struct Case {
    BehaviorType preset;
    // The four numbers are extremum slip, extremum value, asymptote slip and asymptote value, in
    // the order of the curve's own fields.
    float fwd[4], side[4];
    // Most starting points lie outside the preset's range and move to its nearest bound, such as
    // 1.5 to 1.0 for Simulator. Fun starts at 0.5 and stays there.
    float forcePointFrom, forcePointTo;
  };
  const Case cases[] = {
      {BehaviorType::Simulator, {0.2f, 1, 0.8f, 0.75f}, {0.25f, 1, 0.5f, 0.75f}, 1.5f, 1.0f},
      {BehaviorType::Racing, {0.2f, 1, 0.8f, 0.75f}, {0.3f, 1, 0.25f, 0.75f}, 0.0f, 0.25f},
      {BehaviorType::SemiArcade, {0.2f, 2, 2, 2}, {0.25f, 2, 2, 2}, 0.1f, 0.35f},
      {BehaviorType::Drift, {0.3f, 1, 0.8f, 1}, {0.3f, 1, 0.5f, 1}, 0.0f, 0.1f},
      {BehaviorType::Fun, {0.2f, 2, 2, 2}, {0.25f, 2, 2, 2}, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    // The nines are markers that a preset must overwrite. The last number is the stiffness,
    // different for each curve so that a mix-up between them would show.
    engine::WheelFrictionCurve fwd{9, 9, 9, 9, 0.7f}, side{9, 9, 9, 9, 0.6f};
    float forcePoint = c.forcePointFrom;
    ApplyWheelPreset(c.preset, fwd, side, forcePoint);
    const std::string name(BehaviorTypeName(c.preset));
    EXPECT_FLOAT_EQ(fwd.extremumSlip, c.fwd[0]) << name;
    EXPECT_FLOAT_EQ(fwd.extremumValue, c.fwd[1]) << name;
    EXPECT_FLOAT_EQ(fwd.asymptoteSlip, c.fwd[2]) << name;
    EXPECT_FLOAT_EQ(fwd.asymptoteValue, c.fwd[3]) << name;
    EXPECT_FLOAT_EQ(side.extremumSlip, c.side[0]) << name;
    EXPECT_FLOAT_EQ(side.asymptoteValue, c.side[3]) << name;
    EXPECT_FLOAT_EQ(fwd.stiffness, 0.7f) << name;
    EXPECT_FLOAT_EQ(side.stiffness, 0.6f) << name;
    EXPECT_FLOAT_EQ(forcePoint, c.forcePointTo) << name;
  }
  engine::WheelFrictionCurve fwd{9, 9, 9, 9, 1}, side{9, 9, 9, 9, 1};
  float forcePoint = 3.0f;
  // Custom must leave the wheel as authored, so the markers survive.
  ApplyWheelPreset(BehaviorType::Custom, fwd, side, forcePoint);
  EXPECT_FLOAT_EQ(fwd.extremumSlip, 9.0f);
  EXPECT_FLOAT_EQ(forcePoint, 3.0f);
}

}  // namespace
