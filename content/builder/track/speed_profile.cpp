/*
 * Estimates speeds round the lap and the time they imply. Cornering limits are set per station, a
 * forward pass then caps the gain in speed, and a backward pass caps what braking can shed.
 * TimeBetween integrates the finished profile, which must come from the same layout.
 */
#include "content/builder/track/speed_profile.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace content {

float CorneringSpeed(float curvature, float bankingDegrees, const ProfileSettings& p) {
  const float k = std::fabs(curvature);
  if (k < 1e-5f) return p.topSpeed;
  // Banking counts when it leans the road into the turn: a right turn
  // (positive curvature) is banked by a raised left edge (positive banking).
  const float theta = bankingDegrees * engine::Mathf::Deg2Rad * (curvature > 0.0f ? 1.0f : -1.0f);
  const float num = std::sin(theta) + p.grip * std::cos(theta);
  // The floor keeps the division finite on banking so steep that grip alone would hold the car at
  // any speed.
  const float den = std::max(0.05f, std::cos(theta) - p.grip * std::sin(theta));
  // With grip 1.1, a 100 m radius allows 32.8 m/s when flat and 39.4 m/s when banked 10 degrees
  // into the turn.
  const float v = std::sqrt(std::max(0.0f, 9.81f / k * num / den));
  return std::min(v, p.topSpeed);
}

std::vector<float> ComputeSpeedProfile(const TrackLayout& layout, const ProfileSettings& p) {
  const auto& st = layout.stations();
  const size_t n = st.size();
  const float ds = layout.stationSpacing();
  std::vector<float> limit(n), v(n);
  for (size_t i = 0; i < n; ++i) limit[i] = CorneringSpeed(st[i].curvature, st[i].banking, p);
  v = limit;
  // Two rounds of each pass settle the loop's wrap-around.
  for (int round = 0; round < 2; ++round) {
    for (size_t k = 1; k <= n; ++k) {
      const size_t i = k % n, prev = k - 1;
      const float a = p.acceleration * std::max(0.0f, 1.0f - v[prev] / p.topSpeed);
      v[i] = std::min(limit[i], std::sqrt(v[prev] * v[prev] + 2.0f * a * ds));
    }
  }
  for (int round = 0; round < 2; ++round) {
    for (size_t k = n; k-- > 0;) {
      const size_t next = (k + 1) % n;
      // Taking the minimum with v keeps the forward pass's result, so this pass must run second.
      v[k] = std::min(v[k], std::sqrt(v[next] * v[next] + 2.0f * p.braking * ds));
    }
  }
  return v;
}

float TimeBetween(const TrackLayout& layout, const std::vector<float>& profile, float from,
                  float to) {
  const float length = layout.length();
  const float ds = layout.stationSpacing();
  float span = std::fmod(to - from, length);
  // On a 1000 m lap, 900 to 100 gives -800 and then 200; equal ends give zero, not a full lap.
  if (span < 0.0f) span += length;
  const size_t n = profile.size();
  float time = 0.0f;
  const int steps = std::max(1, static_cast<int>(std::ceil(span / ds)));
  const float step = span / static_cast<float>(steps);
  for (int k = 0; k < steps; ++k) {
    const float s = layout.spline().Wrap(from + step * (static_cast<float>(k) + 0.5f));
    // Rounding near the lap's end could otherwise index one past the last station.
    const size_t i = std::min(n - 1, static_cast<size_t>(s / ds));
    time += step / std::max(1.0f, profile[i]);
  }
  return time;
}

}  // namespace content
