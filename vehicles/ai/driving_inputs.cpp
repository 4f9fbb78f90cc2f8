/*
 * Computes pedals and steering in two stages, without any state of its own. DriveTowardsRoute
 * turns the situation into what the driver wants, and FeedVehicle turns that into vehicle input
 * for the current direction. The caller carries the steer from step to step and passes it back in.
 */
#include "vehicles/ai/driving_inputs.h"

#include "engine/math/mathf.h"

using engine::Mathf::Abs;
using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;

float BrakeZoneGas(float speed, float targetSpeed) {
  // Written as a negation so that a NaN speed also counts as a stop, and the division below never
  // sees 0.
  if (!(targetSpeed > 0.0f)) return 0.0f;
  return Lerp(1.0f, 0.0f, speed / targetSpeed);
}

float BrakeZoneBrake(float speed, float targetSpeed) {
  if (!(targetSpeed > 0.0f)) return 1.0f;
  // For a target of 60, a speed of 90 gives half brake and 120 gives full.
  return Lerp(0.0f, 1.0f, (speed - targetSpeed) / targetSpeed);
}

float RouteSteerFromLocal(float localX, float localZ) {
  if (localZ < 0.0f) return localX < 0.0f ? -1.0f : 1.0f;
  return Clamp(1.5f * localX, -1.0f, 1.0f);
}

DriverInputs DriveTowardsRoute(const DriveSituation& s) {
  DriverInputs out;
  if (s.inBrakeZone) {
    out.gas = s.changingGear ? 0.0f : BrakeZoneGas(s.speed, s.maximumSpeedInBrakeZone);
  } else if (s.changingGear) {
    out.gas = 0.0f;
  } else if (s.speed < 10.0f) {
    out.gas = 1.0f;
  } else {
    // A routeSteer of 1 with no ray input gives 0.9; a rayInput of 0.5 raises that to 0.95.
    out.gas = Clamp(1.0f - (Abs(s.routeSteer) / 10.0f - Abs(s.rayInput) / 10.0f), 0.75f, 1.0f);
  }

  const float steer = s.ignoreWaypointNow ? Clamp(s.rayInput, -1.0f, 1.0f)
                                          : Clamp(s.routeSteer + s.rayInput, -1.0f, 1.0f);
  out.steer = steer * static_cast<float>(s.direction);

  if (s.inBrakeZone) {
    out.brake = BrakeZoneBrake(s.speed, s.maximumSpeedInBrakeZone);
  } else if (s.speed < 25.0f) {
    out.brake = 0.0f;
  } else {
    // Uses the size of the steer only, so driving in reverse brakes the same.
    out.brake = Lerp(0.0f, 0.25f, Abs(out.steer));
  }
  return out;
}

VehicleInput FeedVehicle(const DriverInputs& driver, int direction, float speed, float currentSteer,
                         float dt, const FeedSettings& settings) {
  VehicleInput out;
  if (direction == 1) {
    float gas = driver.gas;
    if (settings.limitSpeed) {
      // Below 90% of the limit the factor is held at 1. At 95 of 100 it is 0.5, and at the limit
      // 0.
      const float fade = settings.maximumSpeed > 0.0f
                             ? Clamp01(Lerp(10.0f, 0.0f, speed / settings.maximumSpeed))
                             : 0.0f;
      gas *= fade;
    }
    out.gasInput = gas;
    out.brakeInput = driver.brake;
  } else {
    out.gasInput = 0.0f;
    out.brakeInput = driver.gas;
  }
  // With dt = 0.02 each step closes 0.4 of the gap to the wanted steer.
  out.steerInput =
      settings.smoothedSteer ? Lerp(currentSteer, driver.steer, 20.0f * dt) : driver.steer;
  return out;
}
