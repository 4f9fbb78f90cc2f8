/*
 * Computes the bike's torque factor for one physics step, moving the nitro tank and its armed flag
 * along the way.
 */
#include "vehicles/kit/bike_control.h"

#include "engine/math/mathf.h"

float BikeControl::Step(bool boostHeld, int gear, float speed, bool racing, float dt) {
  boosting = false;
  if (!racing) return 1.0f;
  if (boostHeld && gear > 1 && speed > 50.0f) {
    // Held: the tank drains (and does not refill, even when empty).
    boosting = boostArmed && powerShift > 0.0f;
    powerShift = engine::Mathf::Max(0.0f, powerShift - 10.0f * dt);
    if (powerShift <= 0.0f) boostArmed = false;
    // 150 / 120 gives a factor of 1.25; a zero normal torque falls back to 1.
    return boosting && normalTorque > 0.0f ? boostTorque / normalTorque : 1.0f;
  }
  powerShift = engine::Mathf::Min(100.0f, powerShift + 2.0f * dt);
  if (powerShift >= 20.0f) boostArmed = true;
  return 1.0f;
}
