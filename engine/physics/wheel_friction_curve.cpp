/*
 * Turns slip into a friction coefficient along the curve's straight segments.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/wheel_collider.h"

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::abs(slip);
  const float exS = std::max(extremumSlip, 1e-4f);
  // If both slips coincide, the first branch takes that point, so the last never divides by zero.
  const float asS = std::max(asymptoteSlip, exS);
  float v;
  if (!std::isfinite(s) || s >= asS) {
    v = asymptoteValue;
  } else if (s <= exS) {
    v = extremumValue * (s / exS);
  } else {
    // With the default curve, slip 0.6 gives 1 - 0.5 × 0.5 = 0.75.
    v = extremumValue + (asymptoteValue - extremumValue) * ((s - exS) / (asS - exS));
  }
  const float out = v * stiffness;
  return std::isfinite(out) && out > 0.0f ? out : 0.0f;
}

}  // namespace engine
