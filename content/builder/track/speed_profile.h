#pragma once
// The speed a quick car can carry at each station: the cornering limit
// from curvature, banking and grip, then the accelerations and brakings
// between corners. Used to place brake zones and speed traps and to size the
// checkpoint clocks. Speeds in m/s.
#include <vector>

#include "content/builder/track/track_layout.h"

namespace content {

struct ProfileSettings {
  float topSpeed = 75.0f;     // m/s on a long straight
  float acceleration = 7.0f;  // m/s² from rest, falling to 0 at topSpeed
  float braking = 10.0f;      // m/s²
  float grip = 1.1f;          // lateral friction coefficient
};

// Steady cornering speed on a curve of the given curvature (1/m) and
// banking (degrees, positive raises the left edge).
float CorneringSpeed(float curvature, float bankingDegrees, const ProfileSettings& settings);

// One entry per station of the layout.
std::vector<float> ComputeSpeedProfile(const TrackLayout& layout,
                                       const ProfileSettings& settings = {});

// Seconds to drive from arc length `from` forward to `to` (wrapping) at the profile's speeds.
float TimeBetween(const TrackLayout& layout, const std::vector<float>& profile, float from,
                  float to);

}  // namespace content
