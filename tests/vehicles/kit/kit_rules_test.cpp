// The race kit's plain rules: the display gearbox (bounded in the last
// gear), the rounded speed read-out, the nitro tank and BikeControl's nitro.
#include "vehicles/kit/kit_rules.h"

#include <gtest/gtest.h>

#include "vehicles/kit/bike_control.h"

namespace {

TEST(KitGearbox, ShiftPointsOfTheDefaults) {
  EXPECT_EQ(kit_rules::GearSpeeds(150.0f, 6),
            (std::vector<float>{0.0f, 25.0f, 50.0f, 75.0f, 100.0f, 210.0f}));
  EXPECT_EQ(kit_rules::GearSpeeds(150.0f, 1), (std::vector<float>{210.0f}));
}

// Speeds in order, each one frame, and the gear shown after it.
TEST(KitGearbox, RisesFallsAndStaysInTheLastGearDownhill) {
  const std::vector<float> gears = kit_rules::GearSpeeds(150.0f, 6);
  struct Case {
    float speed;
    int gear;
  };
  const Case cases[] = {{0, 1},   {24, 1},  {25, 2},  {49, 2}, {50, 3}, {75, 4}, {100, 5}, {150, 5},
                        {209, 5}, {211, 5}, {400, 5}, {99, 4}, {74, 3}, {49, 2}, {24, 1},  {0, 1}};
  int gear = 1;
  for (const Case& c : cases) {
    gear = kit_rules::NextDisplayGear(gear, c.speed, true, gears);
    EXPECT_EQ(gear, c.gear) << "at " << c.speed;
    ASSERT_LT(gear, static_cast<int>(gears.size()));
  }
}

TEST(KitGearbox, NoUpshiftWhileTheWheelTurnsBackwards) {
  const std::vector<float> gears = kit_rules::GearSpeeds(150.0f, 6);
  EXPECT_EQ(kit_rules::NextDisplayGear(1, 30.0f, false, gears), 1);
}

TEST(KitGearbox, OneGearStaysInRange) {
  const std::vector<float> gears = kit_rules::GearSpeeds(150.0f, 1);
  for (float speed : {0.0f, 100.0f, 500.0f})
    EXPECT_EQ(kit_rules::NextDisplayGear(1, speed, true, gears), 0) << speed;
}

TEST(KitSpeed, RoundedInTheSpeedUnitHalvesToEven) {
  struct Case {
    float ms;
    SpeedUnit unit;
    float shown;
  };
  const Case cases[] = {
      {10.0f, SpeedUnit::KPH, 36.0f},      {10.0f, SpeedUnit::MPH, 22.0f},
      {2.5f / 3.6f, SpeedUnit::KPH, 2.0f}, {3.5f / 3.6f, SpeedUnit::KPH, 4.0f},
      {0.0f, SpeedUnit::MPH, 0.0f},        {-10.0f, SpeedUnit::KPH, 36.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(kit_rules::RoundedSpeed(c.ms, c.unit), c.shown) << c.ms;
}

TEST(KitNitro, FullTankLastsFourSecondsAndRefillsInTen) {
  constexpr float dt = 0.02f;
  float tank = 1.0f;
  int burning = 0;
  while (kit_rules::StepNitro(tank, true, 1.0f, dt, 0.25f, 0.1f)) ++burning;
  EXPECT_NEAR(burning * dt, 4.0f, 0.05f);
  EXPECT_EQ(tank, 0.0f);
  // Held on the empty tank: nothing comes back.
  for (int i = 0; i < 100; ++i)
    EXPECT_FALSE(kit_rules::StepNitro(tank, true, 1.0f, dt, 0.25f, 0.1f));
  EXPECT_EQ(tank, 0.0f);
  int refilling = 0;
  while (tank < 1.0f) {
    kit_rules::StepNitro(tank, false, 1.0f, dt, 0.25f, 0.1f);
    ++refilling;
  }
  EXPECT_NEAR(refilling * dt, 10.0f, 0.05f);
}

TEST(KitNitro, NoThrottleNoBurn) {
  float tank = 0.5f;
  EXPECT_FALSE(kit_rules::StepNitro(tank, true, 0.0f, 0.02f, 0.25f, 0.1f));
  EXPECT_EQ(tank, 0.5f);
}

TEST(BikeControlNitro, BurnsOnlyWhileRacingFastInGearAndRearmsAtTwenty) {
  constexpr float dt = 0.02f;
  BikeControl bike;
  bike.powerShift = 100.0f;
  // Not racing, too slow or in first gear: no boost, the tank refills.
  EXPECT_EQ(bike.Step(true, 3, 80.0f, false, dt), 1.0f);
  EXPECT_EQ(bike.Step(true, 3, 40.0f, true, dt), 1.0f);
  EXPECT_EQ(bike.Step(true, 1, 80.0f, true, dt), 1.0f);
  EXPECT_FALSE(bike.boosting);
  // Boost: 150 / 120 of the torque, 10 per second.
  bike.powerShift = 100.0f;
  EXPECT_FLOAT_EQ(bike.Step(true, 3, 80.0f, true, dt), 1.25f);
  EXPECT_NEAR(bike.powerShift, 99.8f, 1e-4f);
  int steps = 1;
  while (bike.Step(true, 3, 80.0f, true, dt) > 1.0f) ++steps;
  EXPECT_NEAR(steps * dt, 10.0f, 0.05f);
  EXPECT_EQ(bike.powerShift, 0.0f);
  // Released: refills 2 per second, armed again from 20.
  int refill = 0;
  while (!bike.boostArmed) {
    EXPECT_EQ(bike.Step(false, 3, 80.0f, true, dt), 1.0f);
    ++refill;
  }
  EXPECT_NEAR(refill * dt, 10.0f, 0.05f);
  EXPECT_GT(bike.Step(true, 3, 80.0f, true, dt), 1.0f);
}

}  // namespace
