/*
 * Checks the decisions of the powertrain one at a time: which pedal drives, when to shift, how far
 * the clutch opens, how the engine's rpm moves and when reverse is allowed. Each rule is a
 * function of the state passed in, so a test fills a small struct or argument list and reads the
 * answer without a running car. Most cases start from a state that works and change one field,
 * which ties the result to that field. Shift speeds come from the same gear tables the gearbox
 * uses.
 */
#include "vehicles/car/powertrain_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vehicles/car/gear_tables.h"

namespace {

// Five shift points, 31.17 to 155.83 km/h, for gears 0 to 4; the top gear, 5, has no entry.
std::vector<float> TargetSpeeds() { return TargetSpeedsForGears(220.0f, 0.85f, 6); }

TEST(EffectiveInputs, PedalsSwapInReverseAndNothingDrivesWithoutFuelOrDuringAShift) {
  struct Case {
    const char* what;
    PedalState p;
    float gas, brake;
  };
  // Gas and brake differ, 0.7 and 0.2, so a swap of the pedals shows up in both results.
  PedalState forward{0.7f, 0.2f};
  PedalState reverse = forward;
  reverse.direction = -1;
  PedalState neutral = forward;
  // Direction 0 falls on the reverse side of the rule: only a positive direction keeps the pedals
  // as they are.
  neutral.direction = 0;
  PedalState manualReverse = reverse;
  manualReverse.automaticMode = false;
  PedalState shifting = forward;
  shifting.changingGear = true;
  PedalState revCut = forward;
  revCut.cutGas = true;
  PedalState emptyTank = forward;
  emptyTank.fuelTank = 0.0f;
  PedalState engineOff = forward;
  engineOff.fuelInput = 0.0f;
  PedalState rawNegative = forward;
  rawNegative.gasInput = -1.0f;  // the keyboard writes the raw axis
  const Case cases[] = {
      {"forward", forward, 0.7f, 0.2f},
      {"reverse: brake pedal drives, gas brakes", reverse, 0.2f, 0.7f},
      {"neutral behaves as reverse", neutral, 0.2f, 0.7f},
      {"manual gearbox keeps the pedals", manualReverse, 0.7f, 0.2f},
      {"shift in progress", shifting, 0.0f, 0.2f},
      {"rev limiter cuts gas and brake", revCut, 0.0f, 0.0f},
      {"empty tank", emptyTank, 0.0f, 0.2f},
      {"engine off", engineOff, 0.0f, 0.2f},
      {"negative raw gas clamps", rawNegative, 0.0f, 0.2f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(EffectiveGas(c.p), c.gas) << c.what;
    EXPECT_FLOAT_EQ(EffectiveBrake(c.p), c.brake) << c.what;
  }
}

// A result of 1 means no boost. The limits differ at their edges: nitrous of exactly 5 is too
// little, while gas of exactly 0.5 is enough.
TEST(EffectiveInputs, BoostNeedsNitrousAboveFiveAndHalfGas) {
  EXPECT_FLOAT_EQ(EffectiveBoost(2.5f, true, 100.0f, 0.5f), 2.5f);
  EXPECT_FLOAT_EQ(EffectiveBoost(2.5f, true, 5.0f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(EffectiveBoost(2.5f, true, 100.0f, 0.49f), 1.0f);
  EXPECT_FLOAT_EQ(EffectiveBoost(2.5f, false, 100.0f, 1.0f), 1.0f);
}

GearboxState AtRest() {
  // The state holds only a pointer to the shift points, so the vector is static; a local one would
  // be gone by the time DecideShift reads it.
  static const std::vector<float> targets = TargetSpeeds();
  GearboxState g;
  g.targetSpeedForGear = &targets;
  return g;
}

TEST(Gearbox, ReverseIsEngagedByHoldingBrakeAtRestAndLeftWhenItIsReleased) {
  GearboxState hold = AtRest();
  hold.effectiveBrake = 1.0f;
  EXPECT_EQ(DecideShift(hold).kind, ShiftKind::EngageReverse);
  EXPECT_EQ(DecideShift(hold).gear, -1);

  GearboxState rolling = hold;
  // Reverse may not engage while the car still rolls forward at 1.5 m/s, or normal braking would
  // end in reverse gear.
  rolling.forwardSpeedMs = 1.5f;
  EXPECT_EQ(DecideShift(rolling).kind, ShiftKind::None) << "braking while rolling forward";
  GearboxState driver = hold;
  driver.externalController = true;
  EXPECT_EQ(DecideShift(driver).kind, ShiftKind::None) << "an outside driver sets reverse itself";
  GearboxState notAllowed = hold;
  notAllowed.canGoReverseNow = false;
  EXPECT_EQ(DecideShift(notAllowed).kind, ShiftKind::None);
  GearboxState semi = hold;
  semi.semiAutomaticGear = true;
  EXPECT_EQ(DecideShift(semi).kind, ShiftKind::None);

  // Reversing: the brake pedal drives, so the effective brake is the
  // unpressed gas pedal; reverse holds while the brake pedal is down.
  GearboxState reversing = AtRest();
  reversing.direction = -1;
  reversing.effectiveBrake = 0.0f;
  reversing.brakePedal = 1.0f;
  EXPECT_EQ(DecideShift(reversing).kind, ShiftKind::None);

  GearboxState released = AtRest();
  released.direction = -1;
  // A pedal at 0.05 counts as released and -0.5 m/s as nearly stopped. Both are needed: the next
  // two states each break one of them, and reverse stays engaged.
  released.brakePedal = 0.05f;
  released.forwardSpeedMs = -0.5f;
  EXPECT_EQ(DecideShift(released).kind, ShiftKind::LeaveReverse);
  EXPECT_EQ(DecideShift(released).gear, 0);
  GearboxState backingFast = released;
  backingFast.forwardSpeedMs = -1.5f;
  EXPECT_EQ(DecideShift(backingFast).kind, ShiftKind::None);
  GearboxState stillPressed = released;
  stillPressed.brakePedal = 0.5f;
  EXPECT_EQ(DecideShift(stillPressed).kind, ShiftKind::None);
}

TEST(Gearbox, ShiftsUpAtNinetyPercentOfTheShiftPointAndDownBelowSeventy) {
  struct Case {
    int gear;
    float speed;
    float wheelRpm;
    ShiftKind kind;
  };
  const std::vector<float> targets = TargetSpeeds();
  // From gear 0 the car shifts up at 0.9 × 31.17 = 28.05 km/h, and from gear 1 it shifts down
  // below 0.7 × 31.17 = 21.82. The gap keeps the gearbox from hopping between two gears at a
  // steady speed. A shift down looks at the shift point of the gear below, and gear 5 must never
  // look up a point of its own.
  const Case cases[] = {
      {0, 0.9f * targets[0], 100.0f, ShiftKind::Up},
      {0, 0.9f * targets[0] - 0.1f, 100.0f, ShiftKind::None},
      {0, 0.9f * targets[0], -5.0f, ShiftKind::None},  // wheel turning backwards
      {4, 0.9f * targets[4], 100.0f, ShiftKind::Up},
      {5, 400.0f, 100.0f, ShiftKind::None},  // top gear
      {1, 0.7f * targets[0] - 0.1f, 100.0f, ShiftKind::Down},
      {1, 0.7f * targets[0], 100.0f, ShiftKind::None},
      {0, 0.0f, 0.0f, ShiftKind::None},
  };
  for (const Case& c : cases) {
    GearboxState g = AtRest();
    g.currentGear = c.gear;
    g.speed = c.speed;
    // The front left wheel tells which way the car rolls. Speed alone has no sign, so without it a
    // car rolling backwards could shift up.
    g.frontLeftRpm = c.wheelRpm;
    const ShiftDecision d = DecideShift(g);
    EXPECT_EQ(d.kind, c.kind) << "gear " << c.gear << " at " << c.speed;
    if (c.kind == ShiftKind::Up) {
      EXPECT_EQ(d.gear, c.gear + 1);
    }
    if (c.kind == ShiftKind::Down) {
      EXPECT_EQ(d.gear, c.gear - 1);
    }
  }
  GearboxState shifting = AtRest();
  // 200 km/h in gear 0 is far beyond the shift point, so only the running shift, and below it the
  // manual gearbox, can hold the gear.
  shifting.speed = 200.0f;
  shifting.frontLeftRpm = 100.0f;
  shifting.changingGear = true;
  EXPECT_EQ(DecideShift(shifting).kind, ShiftKind::None);
  GearboxState manual = shifting;
  manual.changingGear = false;
  manual.automaticGear = false;
  EXPECT_EQ(DecideShift(manual).kind, ShiftKind::None);
}

TEST(Clutch, OpensAtRestClosesWithWheelSpeedAndNeverDividesByZero) {
  // The target runs from 0, closed, to 1, fully open. At full gas it falls from 0.25 at rest to 0
  // once the rear wheels reach the first shift speed.
  ClutchState c;
  c.firstGearShiftSpeed = 31.2f;
  c.effectiveGas = 1.0f;
  EXPECT_FLOAT_EQ(ClutchTarget(c), 0.25f) << "full gas at rest slips by clutchInertia";
  c.rearWheelSpeed = 31.2f;
  EXPECT_FLOAT_EQ(ClutchTarget(c), 0.0f);
  c.effectiveGas = 0.0f;
  EXPECT_FLOAT_EQ(ClutchTarget(c), 1.0f) << "no gas: open";

  ClutchState margin;
  // With the margin in use the clutch is fully open at a standstill and is back at the usual 0.25
  // by a speed of 4.
  margin.useClutchMarginAtFirstGear = true;
  margin.speed = 0.0f;
  EXPECT_FLOAT_EQ(ClutchTarget(margin), 1.0f);
  margin.speed = 4.0f;
  EXPECT_FLOAT_EQ(ClutchTarget(margin), 0.25f);

  ClutchState upper;
  // Above the first gear the clutch stays closed and opens only for the shift itself.
  upper.currentGear = 2;
  EXPECT_FLOAT_EQ(ClutchTarget(upper), 0.0f);
  upper.changingGear = true;
  EXPECT_FLOAT_EQ(ClutchTarget(upper), 1.0f);

  ClutchState noTopSpeed;
  // This speed is the divisor for the wheel speed. The test asks only for a finite result, since a
  // NaN here would spread into the engine's rpm.
  noTopSpeed.firstGearShiftSpeed = 0.0f;
  noTopSpeed.effectiveGas = 1.0f;
  EXPECT_TRUE(std::isfinite(ClutchTarget(noTopSpeed)));

  // The clutch moves towards its target by 0.1 in a 0.02 s step. The three cases after it have a
  // target of 0 and still give 1 at once, so a rev cut, the handbrake and neutral bypass the
  // gradual step.
  EXPECT_FLOAT_EQ(StepClutch(0.0f, 1.0f, 0.02f, false, 0.0f, false), 0.1f);
  EXPECT_FLOAT_EQ(StepClutch(0.0f, 0.0f, 0.02f, true, 0.0f, false), 1.0f) << "rev cut";
  EXPECT_FLOAT_EQ(StepClutch(0.0f, 0.0f, 0.02f, false, 0.1f, false), 1.0f) << "handbrake";
  EXPECT_FLOAT_EQ(StepClutch(0.0f, 0.0f, 0.02f, false, 0.0f, true), 1.0f) << "neutral";
}

TEST(Engine, RpmFollowsTheDriveWithInertiaAndTheLimiterHasHysteresis) {
  EXPECT_FLOAT_EQ(StepRawEngineRpm(1000.0f, 7000.0f, 1.0f, 1.0f, 1.0f), 1100.0f);
  // A full step adds 100 rpm, but the ceiling is 1.1 × 7000 = 7700, so from 7650 only 50 are
  // added.
  EXPECT_FLOAT_EQ(StepRawEngineRpm(7650.0f, 7000.0f, 1.0f, 1.0f, 1.0f), 7700.0f);
  EXPECT_FLOAT_EQ(StepRawEngineRpm(7700.0f, 7000.0f, 1.0f, 1.0f, 1.0f), 7700.0f);
  EXPECT_FLOAT_EQ(StepRawEngineRpm(3000.0f, 7000.0f, 1.0f, 1.0f, 0.0f), 0.0f) << "no fuel";

  // With a first argument of 0 the wheels set the fraction, 40 / 40 = 1; with 1 the gas does, 0.6.
  // A top speed of 0 gives 0 instead of dividing by it.
  EXPECT_FLOAT_EQ(EngineTargetFraction(0.0f, 40.0f, 1, 40.0f, 0.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(EngineTargetFraction(1.0f, 40.0f, 1, 40.0f, 0.6f, 0.0f), 0.6f);
  EXPECT_FLOAT_EQ(EngineTargetFraction(0.0f, 40.0f, 1, 0.0f, 0.0f, 0.0f), 0.0f);

  EXPECT_FLOAT_EQ(IdleInput(true, 0.0f, 1000.0f), 1.0f);
  EXPECT_FLOAT_EQ(IdleInput(true, 1000.0f, 1000.0f), 0.0f);
  EXPECT_FLOAT_EQ(IdleInput(false, 0.0f, 1000.0f), 0.0f);

  // The first argument is the previous answer. The cut begins at 7000 and holds until the rpm
  // falls below 95 %, 6650, so 6700 stays cut and 6640 is released. Without the band the gas would
  // flicker at the limit.
  EXPECT_TRUE(RevLimiterCut(false, true, 7000.0f, 7000.0f));
  EXPECT_TRUE(RevLimiterCut(true, true, 6700.0f, 7000.0f)) << "held inside the 5 % band";
  EXPECT_FALSE(RevLimiterCut(true, true, 6640.0f, 7000.0f));
  EXPECT_FALSE(RevLimiterCut(false, false, 7600.0f, 7000.0f));
}

TEST(Gearbox, ReverseAllowanceAndBrakingDrag) {
  // The second argument allows reverse at any speed. Otherwise a light brake or a slow car allows
  // it and a fast one forbids it; between those the first argument, the previous answer, is
  // returned.
  EXPECT_TRUE(CanGoReverse(false, true, 1.0f, 100.0f, 20.0f));
  EXPECT_TRUE(CanGoReverse(false, false, 0.2f, 3.0f, 0.0f));
  EXPECT_FALSE(CanGoReverse(true, false, 0.8f, 30.0f, 8.0f));
  EXPECT_TRUE(CanGoReverse(true, false, 0.8f, 3.0f, 0.5f)) << "middle band keeps the value";
  // The extra drag needs a brake of 0.8 or more and a forward direction; all other cases get 0.05.
  EXPECT_FLOAT_EQ(GearboxBodyDrag(0.8f, 1), 1.5f);
  EXPECT_FLOAT_EQ(GearboxBodyDrag(0.8f, -1), 0.05f);
  EXPECT_FLOAT_EQ(GearboxBodyDrag(0.79f, 1), 0.05f);
}

}  // namespace
