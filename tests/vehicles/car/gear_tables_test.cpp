/*
 * Checks the tables that divide a car's speed range among its gears: top speeds, shift points and
 * a torque curve for each gear. Expected values are worked out from the top speed and the gear
 * count, so a change to a formula shows up here. The last test covers the curve type by itself,
 * since the gear curves depend on how it interpolates and holds its end values.
 */
#include "vehicles/car/gear_tables.h"

#include <gtest/gtest.h>

namespace {

TEST(GearTables, DefaultCarSpreadsTopSpeedsAndShiftPointsOverSixGears) {
  const std::vector<float> tops = MaxSpeedForGears(220.0f, 6);
  // Tops are multiples of 220 * 1.1 / 6 = 40.33, so the last gear reaches 242, ten percent above
  // the car's top speed.
  const std::vector<float> expectedTops = {40.33f, 80.67f, 121.0f, 161.33f, 201.67f, 242.0f};
  ASSERT_EQ(tops.size(), 6u);
  for (size_t i = 0; i < tops.size(); ++i) EXPECT_NEAR(tops[i], expectedTops[i], 0.01f) << i;

  const std::vector<float> shifts = TargetSpeedsForGears(220.0f, 0.85f, 6);
  // Shift points are multiples of 220 * 0.85 / 6 = 31.17. The sixth gear has nothing to shift up
  // to, hence five values.
  const std::vector<float> expectedShifts = {31.17f, 62.33f, 93.5f, 124.67f, 155.83f};
  ASSERT_EQ(shifts.size(), 5u);
  for (size_t i = 0; i < shifts.size(); ++i) EXPECT_NEAR(shifts[i], expectedShifts[i], 0.01f) << i;
}

TEST(GearTables, SingleGearHasNoShiftPointAndTheClutchUsesTheFormulaValue) {
  EXPECT_TRUE(TargetSpeedsForGears(180.0f, 0.85f, 1).empty());
  // With no table the speed is 180 * 0.85 / 1 = 153; otherwise the table's first entry wins.
  EXPECT_FLOAT_EQ(FirstGearShiftSpeed({}, 180.0f, 0.85f), 153.0f);
  EXPECT_FLOAT_EQ(FirstGearShiftSpeed({31.0f, 62.0f}, 180.0f, 0.85f), 31.0f);
  EXPECT_TRUE(MaxSpeedForGears(180.0f, 0).empty());
  EXPECT_TRUE(BuildTorqueCurves(180.0f, 0).empty());
}

TEST(GearTables, FirstGearPullsHardAndFadesToNothingAtItsTop) {
  const std::vector<TorqueCurve> curves = BuildTorqueCurves(220.0f, 6);
  ASSERT_EQ(curves.size(), 6u);
  const TorqueCurve& first = curves[0];
  const float top = 220.0f * 1.1f / 6.0f;
  EXPECT_FLOAT_EQ(first.Evaluate(0.0f), 2.0f);
  EXPECT_FLOAT_EQ(first.Evaluate(top / 5.0f), 2.5f);
  EXPECT_FLOAT_EQ(first.Evaluate(top), 0.0f);
  EXPECT_FLOAT_EQ(first.Evaluate(top * 3.0f), 0.0f);  // end value held
  EXPECT_FLOAT_EQ(first.Evaluate(-20.0f), 2.0f);      // rolling backwards: first value held
}

TEST(GearTables, HigherGearsStartWeakHoldAtTheirShareAndBrakeBeyondTwiceIt) {
  const std::vector<TorqueCurve> curves = BuildTorqueCurves(220.0f, 6);
  struct Case {
    int gear;
    float speed;
    float value;
  };
  // The gear is a zero-based index, so index 1 has a share of 2/6: it starts at 0.683, gives 0.15
  // at 73.3 and -3 at 146.7. Negative values brake the car.
  const Case cases[] = {
      {1, 0.0f, 1.0f + (0.05f - 1.0f) * 2.0f / 6.0f},
      {1, 0.5f * 220.0f / 6.0f, 1.0f - 0.5f / 6.0f},
      {1, 220.0f * 2.0f / 6.0f, 0.15f},
      {1, 2.0f * 220.0f * 2.0f / 6.0f, -3.0f},
      {1, 1000.0f, -3.0f},
      {5, 0.0f, 0.05f},
      {5, 220.0f, 0.15f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(curves[c.gear].Evaluate(c.speed), c.value, 1e-4f)
        << "gear " << c.gear << " at " << c.speed;
}

TEST(TorqueCurveTest, InterpolatesBetweenUnsortedKeysAndIsFlatWhenEmpty) {
  const TorqueCurve curve({{10.0f, 0.0f}, {0.0f, 1.0f}});
  EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 0.5f);
  EXPECT_FLOAT_EQ(TorqueCurve().Evaluate(123.0f), 1.0f);
  // Two keys at the same place leave no width to interpolate over: the first value applies at the
  // key and the last one beyond it.
  const TorqueCurve degenerate({{0.0f, 2.0f}, {0.0f, 3.0f}});  // top speed 0
  EXPECT_FLOAT_EQ(degenerate.Evaluate(0.0f), 2.0f);
  EXPECT_FLOAT_EQ(degenerate.Evaluate(1.0f), 3.0f);
}

}  // namespace
