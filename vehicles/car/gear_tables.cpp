/*
 * Derives the gearbox tables by spreading the top speed evenly over the gears; the torque curves
 * take first gear's end point from the same top-speed table.
 */
#include "vehicles/car/gear_tables.h"

#include <cstddef>

std::vector<float> MaxSpeedForGears(float maxspeed, int totalGears) {
  // A negative count must become 0 before the cast, or it would turn into a huge size.
  std::vector<float> out(static_cast<size_t>(totalGears > 0 ? totalGears : 0));
  for (int i = 0; i < totalGears; ++i)
    out[i] = (maxspeed * 1.1f) * static_cast<float>(i + 1) / static_cast<float>(totalGears);
  return out;
}

std::vector<float> TargetSpeedsForGears(float maxspeed, float threshold, int totalGears) {
  std::vector<float> out(static_cast<size_t>(totalGears > 1 ? totalGears - 1 : 0));
  for (int i = 0; i + 1 < totalGears; ++i)
    out[i] = (maxspeed * threshold) * static_cast<float>(i + 1) / static_cast<float>(totalGears);
  return out;
}

std::vector<TorqueCurve> BuildTorqueCurves(float maxspeed, int totalGears) {
  std::vector<TorqueCurve> curves;
  // Also guards the [0] below, which needs at least one gear.
  if (totalGears < 1) return curves;
  curves.reserve(totalGears);
  const float n = static_cast<float>(totalGears);
  const float firstTop = MaxSpeedForGears(maxspeed, totalGears)[0];
  curves.emplace_back(
      std::vector<CurveKey>{{0.0f, 2.0f}, {firstTop / 5.0f, 2.5f}, {firstTop, 0.0f}});
  // For 220 km/h, six gears and i = 1, share is 1/3 and the keys are about (0, 0.68), (18.3,
  // 0.92), (73.3, 0.15) and (146.7, -3).
  for (int i = 1; i < totalGears; ++i) {
    const float fi = static_cast<float>(i);
    const float share = (fi + 1.0f) / n;
    curves.emplace_back(std::vector<CurveKey>{
        {0.0f, 1.0f + (0.05f - 1.0f) * share},
        {0.5f * maxspeed * fi / n, 1.0f - 0.5f * fi / n},
        {maxspeed * share, 0.15f},
        {2.0f * maxspeed * share, -3.0f},
    });
  }
  return curves;
}

float FirstGearShiftSpeed(const std::vector<float>& targets, float maxspeed, float threshold) {
  return targets.empty() ? maxspeed * threshold : targets[0];
}
