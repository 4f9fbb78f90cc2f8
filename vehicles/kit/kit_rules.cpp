/*
 * Stateless arithmetic behind the gear display, speed read-out, steering and nitro tank; callers
 * keep the gear, speed and tank level and pass them in on each call.
 */
#include "vehicles/kit/kit_rules.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace kit_rules {

std::vector<float> GearSpeeds(float topSpeed, int numberOfGears) {
  const int n = numberOfGears < 1 ? 1 : numberOfGears;
  std::vector<float> speeds(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) speeds[static_cast<size_t>(i)] = topSpeed * i / n;
  // With topSpeed 150 and 6 gears the table is 0, 25, 50, 75, 100, 210.
  speeds.back() = topSpeed + 60.0f;
  return speeds;
}

int NextDisplayGear(int currentGear, float currentSpeed, bool wheelTurnsForward,
                    const std::vector<float>& gearSpeeds) {
  const int last = static_cast<int>(gearSpeeds.size()) - 1;
  if (last < 0) return 0;
  int gear = currentGear < 0 ? 0 : (currentGear > last ? last : currentGear);
  // At most one gear changes per call. In that table gear 2 goes up at 50 but down only below 25,
  // so the display does not flicker around a shift point.
  if (gear < last && currentSpeed >= gearSpeeds[static_cast<size_t>(gear)] && wheelTurnsForward)
    ++gear;
  else if (gear >= 1 && currentSpeed < gearSpeeds[static_cast<size_t>(gear - 1)])
    --gear;
  return gear;
}

float RoundedSpeed(float speedMs, SpeedUnit unit) {
  return std::fabs(std::nearbyint(speedMs * SpeedUnitFactor(unit)));
}

float SteerAngle(float maxSteerAngle, float currentSpeed, float topSpeed, float divisor) {
  const float t = topSpeed > 0.0f ? currentSpeed / (divisor * topSpeed) : 1.0f;
  return engine::Mathf::Lerp(maxSteerAngle, 0.5f * maxSteerAngle, t);
}

bool StepNitro(float& capacity, bool usingNitro, float motorInput, float dt, float depletionRate,
               float regenerationRate) {
  if (usingNitro && capacity > 0.0f && motorInput > 0.0f) {
    capacity = engine::Mathf::Max(0.0f, capacity - depletionRate * dt);
    return true;
  }
  // Requesting nitro with the throttle off neither drains nor refills the tank.
  if (!usingNitro) capacity = engine::Mathf::Min(1.0f, capacity + regenerationRate * dt);
  return false;
}

}  // namespace kit_rules
