#pragma once
// The opponent driver's pedal and steering law, on plain numbers: what it
// wants from the route and the obstacle rays (DriveTowardsRoute), and what
// reaches the vehicle's inputs (FeedVehicle). Speeds in km/h, steer -1..1
// (positive right), pedals 0..1.
#include "vehicles/car/vehicle_input.h"

// What the driver sees this physics step.
struct DriveSituation {
  float routeSteer = 0.0f;  // s0: 1.5 x the sideways part of the route direction, clamped
  float rayInput = 0.0f;    // obstacle correction (ObstacleRayResult)
  bool ignoreWaypointNow = false;
  float speed = 0.0f;  // km/h
  bool changingGear = false;
  bool inBrakeZone = false;
  float maximumSpeedInBrakeZone = 0.0f;  // km/h, the zone's target speed
  int direction = 1;                     // the vehicle's: +1 forward, -1 reverse
};

// The driver's own outputs (its `gasInput`, `steerInput`, `brakeInput`).
struct DriverInputs {
  float gas = 0.0f;
  float steer = 0.0f;
  float brake = 0.0f;
};

// Full brake, no gas, wheels straight: the driver holds the vehicle.
inline constexpr DriverInputs kHoldInputs{0.0f, 0.0f, 1.0f};

// s0 from the route direction in the vehicle's own frame (x right, z
// forward, about unit length): 1.5 x its sideways part, clamped to -1..1. A route
// that lies behind the vehicle (after a spin) takes full lock towards its
// side, to the right when it is dead astern: its sideways part alone would
// be near 0 there and the vehicle would drive on away from its route.
float RouteSteerFromLocal(float localX, float localZ);

// In a brake zone the gas fades out towards the zone's speed and the brake
// comes in above it, reaching full brake at twice the speed. A zone whose
// target speed is 0 (or less) asks for a stop: gas 0, brake 1.
float BrakeZoneGas(float speed, float targetSpeed);
float BrakeZoneBrake(float speed, float targetSpeed);

// Gas: none during a shift; full below 10 km/h; otherwise eased by sharp
// route corners (at least 0.75). Steer: route plus rays (rays only while
// they override the route), times the direction. Brake: none below 25 km/h,
// else up to 0.25 with the steer. Brake zones replace gas and brake.
DriverInputs DriveTowardsRoute(const DriveSituation& situation);

struct FeedSettings {
  bool limitSpeed = false;
  float maximumSpeed = 100.0f;  // km/h; the gas fades over its last tenth
  bool smoothedSteer = true;    // steer moves by lerp factor 20 x dt
};

// Forward: gas and brake as the driver wants (gas capped by the speed
// limit). Reverse: no gas; the driver's gas goes to the brake pedal, which
// drives the vehicle backwards. `currentSteer` is the vehicle's steer input
// before this step. The handbrake stays off and the boost at none.
VehicleInput FeedVehicle(const DriverInputs& driver, int direction, float speed, float currentSteer,
                         float dt, const FeedSettings& settings);
