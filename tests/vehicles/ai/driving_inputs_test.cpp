/*
 * Holds the driving arithmetic to tables of numbers, calling free functions with plain values, so
 * no scene, car or frame loop is needed. DriveTowardsRoute turns a situation into the gas, steer
 * and brake the driver wants, and FeedVehicle turns such inputs into what the car receives,
 * allowing for reverse, a speed limit and smoothing. RouteSteerFromLocal gives the steer for a
 * direction split into sideways and forward parts. The tests share no state and can run in any
 * order.
 */
#include "vehicles/ai/driving_inputs.h"

#include <gtest/gtest.h>

namespace {

struct DriveCase {
  const char* name;
  DriveSituation situation;
  DriverInputs expected;
};

class DriveLaw : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveLaw, GasSteerAndBrake) {
  const DriveCase& c = GetParam();
  const DriverInputs out = DriveTowardsRoute(c.situation);
  EXPECT_NEAR(out.gas, c.expected.gas, 1e-5f);
  EXPECT_NEAR(out.steer, c.expected.steer, 1e-5f);
  EXPECT_NEAR(out.brake, c.expected.brake, 1e-5f);
}

// The builders take and return the situation by value, so they nest: Shifting(InZone(10, 50)) is a
// gear change inside a brake zone.
DriveSituation At(float speed, float routeSteer = 0.0f) {
  DriveSituation s;
  s.speed = speed;
  s.routeSteer = routeSteer;
  return s;
}
DriveSituation InZone(float speed, float target) {
  DriveSituation s = At(speed);
  s.inBrakeZone = true;
  s.maximumSpeedInBrakeZone = target;
  return s;
}
DriveSituation Shifting(DriveSituation s) {
  s.changingGear = true;
  return s;
}
DriveSituation Rays(DriveSituation s, float rayInput, bool ignore) {
  s.rayInput = rayInput;
  s.ignoreWaypointNow = ignore;
  return s;
}
DriveSituation Reversing(DriveSituation s) {
  s.direction = -1;
  return s;
}

// Corner braking is a quarter of the steer: 0.25 at full steer and 80, 0.1 at steer 0.4 and 50,
// but nothing at 24.9. In a zone with target 50 the gas is one minus speed over target, 0.5 at 25,
// and the brake is the excess, 75 / 50 - 1 = 0.5; at 120 that would be 1.4 and is held to 1.
INSTANTIATE_TEST_SUITE_P(
    DrivingInputs, DriveLaw,
    ::testing::Values(
        DriveCase{"StandingStartFullGas", At(0.0f), {1.0f, 0.0f, 0.0f}},
        DriveCase{"SharpCornerEasesGas", At(80.0f, 1.0f), {0.9f, 1.0f, 0.25f}},
        DriveCase{"StraightAtSpeed", At(80.0f, 0.0f), {1.0f, 0.0f, 0.0f}},
        DriveCase{"NoBrakeJustBelow25", At(24.9f, -1.0f), {0.9f, -1.0f, 0.0f}},
        DriveCase{"ShiftCutsGas", Shifting(At(50.0f, 0.4f)), {0.0f, 0.4f, 0.1f}},
        // The route and rays add up and clamp; a ray override drops the route.
        DriveCase{"RaysAddToRoute", Rays(At(5.0f, 0.3f), -0.2f, false), {1.0f, 0.1f, 0.0f}},
        DriveCase{"RaysOverrideRoute", Rays(At(5.0f, 0.9f), -0.6f, true), {1.0f, -0.6f, 0.0f}},
        DriveCase{"SteerClamped", Rays(At(5.0f, 0.9f), 0.5f, false), {1.0f, 1.0f, 0.0f}},
        DriveCase{"ReverseFlipsSteer", Reversing(At(5.0f, 0.5f)), {1.0f, -0.5f, 0.0f}},
        // Brake zone (target 50 km/h): gas fades to the target, brake above it.
        DriveCase{"ZoneSlowGas", InZone(25.0f, 50.0f), {0.5f, 0.0f, 0.0f}},
        DriveCase{"ZoneAtTarget", InZone(50.0f, 50.0f), {0.0f, 0.0f, 0.0f}},
        DriveCase{"ZoneFastBrakes", InZone(75.0f, 50.0f), {0.0f, 0.0f, 0.5f}},
        DriveCase{"ZoneTwiceTargetFullBrake", InZone(120.0f, 50.0f), {0.0f, 0.0f, 1.0f}},
        DriveCase{"ZoneShiftCutsGas", Shifting(InZone(10.0f, 50.0f)), {0.0f, 0.0f, 0.0f}},
        // A zone with target 0 would divide by zero: it means stop.
        DriveCase{"ZoneTargetZeroStops", InZone(0.0f, 0.0f), {0.0f, 0.0f, 1.0f}},
        DriveCase{"ZoneTargetZeroMoving", InZone(40.0f, 0.0f), {0.0f, 0.0f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeedVehicle, ReverseSendsTheGasToTheBrakePedal) {
  const DriverInputs driver{0.8f, 0.3f, 0.1f};
  FeedSettings settings;
  // Smoothing is off so that the steer arrives whole, 0.3, in a single step.
  settings.smoothedSteer = false;
  const VehicleInput fwd = FeedVehicle(driver, 1, 30.0f, 0.0f, 0.02f, settings);
  EXPECT_FLOAT_EQ(fwd.gasInput, 0.8f);
  EXPECT_FLOAT_EQ(fwd.brakeInput, 0.1f);
  EXPECT_FLOAT_EQ(fwd.steerInput, 0.3f);
  const VehicleInput rev = FeedVehicle(driver, -1, 30.0f, 0.0f, 0.02f, settings);
  EXPECT_FLOAT_EQ(rev.gasInput, 0.0f);
  // In reverse the gas of 0.8 replaces the driver's own brake of 0.1 on this pedal; the two are
  // not added.
  EXPECT_FLOAT_EQ(rev.brakeInput, 0.8f);
}

TEST(FeedVehicle, SpeedLimitFadesGasOverTheLastTenth) {
  FeedSettings settings;
  settings.limitSpeed = true;
  settings.maximumSpeed = 100.0f;
  const DriverInputs driver{1.0f, 0.0f, 0.0f};
  // The fade runs from 90 to 100 here: at 95 it leaves (100 - 95) / 10 = 0.5. Above the cap the
  // gas stays at 0 and does not go negative.
  struct {
    float speed, gas;
  } cases[] = {{0.0f, 1.0f}, {90.0f, 1.0f}, {95.0f, 0.5f}, {100.0f, 0.0f}, {130.0f, 0.0f}};
  for (const auto& c : cases)
    EXPECT_NEAR(FeedVehicle(driver, 1, c.speed, 0.0f, 0.02f, settings).gasInput, c.gas, 1e-4f)
        << c.speed;
  settings.maximumSpeed = 0.0f;  // a zero cap holds the gas, without a NaN
  EXPECT_EQ(FeedVehicle(driver, 1, 0.0f, 0.0f, 0.02f, settings).gasInput, 0.0f);
}

TEST(FeedVehicle, SmoothedSteerMovesByTwentyTimesTheStep) {
  const DriverInputs driver{0.0f, 1.0f, 0.0f};
  const FeedSettings settings;  // smoothed by default
  // The fourth argument is the present steer, the fifth the time step. The share moved is 20 *
  // 0.02 = 0.4 of the remaining way, so 0 goes to 0.4 and 0.5 goes to 0.5 + 0.4 * 0.5 = 0.7.
  EXPECT_NEAR(FeedVehicle(driver, 1, 0.0f, 0.0f, 0.02f, settings).steerInput, 0.4f, 1e-5f);
  EXPECT_NEAR(FeedVehicle(driver, 1, 0.0f, 0.5f, 0.02f, settings).steerInput, 0.7f, 1e-5f);
  // A long step reaches the target and does not overshoot (clamped lerp).
  EXPECT_FLOAT_EQ(FeedVehicle(driver, 1, 0.0f, 0.0f, 0.1f, settings).steerInput, 1.0f);
}

struct SteerCase {
  const char* name;
  float x, z;
  float steer;
};

class RouteSteerLaw : public ::testing::TestWithParam<SteerCase> {};

TEST_P(RouteSteerLaw, SidewaysPartAheadFullLockWhenTheRouteIsBehind) {
  const SteerCase& c = GetParam();
  EXPECT_NEAR(RouteSteerFromLocal(c.x, c.z), c.steer, 1e-5f);
}

// Ahead, the sideways part is multiplied by 1.5 and clamped: 0.2 gives 0.3, and -0.9 gives -1.35,
// held to -1. Behind, its sign alone picks full lock, since 0.1 scaled the same way would barely
// turn the car; dead astern has no side and goes right.
INSTANTIATE_TEST_SUITE_P(DriveLaw, RouteSteerLaw,
                         ::testing::Values(SteerCase{"StraightAhead", 0.0f, 1.0f, 0.0f},
                                           SteerCase{"SlightlyRight", 0.2f, 0.98f, 0.3f},
                                           SteerCase{"SharpLeftClamped", -0.9f, 0.44f, -1.0f},
                                           SteerCase{"BehindOnTheLeft", -0.1f, -0.99f, -1.0f},
                                           SteerCase{"BehindOnTheRight", 0.1f, -0.99f, 1.0f},
                                           SteerCase{"DeadAstern", 0.0f, -1.0f, 1.0f}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
