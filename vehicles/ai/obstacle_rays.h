#pragma once
// The opponent driver's six obstacle rays and how their hits turn into a
// steering correction. Angles are about the vehicle's up axis from its
// forward direction, positive to the right. A hit at distance d on a ray of
// length L adds lerp(weight, 0, d / L): a close obstacle on the right steers
// left (negative), one on the left steers right.
#include <array>
#include <optional>

enum class ObstacleRayLength { Wide, Tight, Side };

struct ObstacleRay {
  float angleDegrees;
  float weight;  // contribution of a hit at distance 0
  ObstacleRayLength length;
};

inline constexpr std::array<ObstacleRay, 6> kObstacleRays{{
    {+25.0f, -0.5f, ObstacleRayLength::Wide},
    {-25.0f, +0.5f, ObstacleRayLength::Wide},
    {+7.0f, -1.0f, ObstacleRayLength::Tight},
    {-7.0f, +1.0f, ObstacleRayLength::Tight},
    {+90.0f, -1.0f, ObstacleRayLength::Side},
    {-90.0f, +1.0f, ObstacleRayLength::Side},
}};

// Ray lengths in metres (the driver's `wideRayLength`, `tightRayLength`,
// `sideRayLength`).
struct ObstacleRayLengths {
  float wide = 20.0f;
  float tight = 20.0f;
  float side = 3.0f;
  float Of(ObstacleRayLength which) const;
};

// What the rays make of one physics step.
struct ObstacleRayResult {
  float rayInput = 0.0f;           // summed steering correction (unclamped)
  bool raycasting = false;         // any ray hit
  bool ignoreWaypointNow = false;  // |rayInput| > 0.5: the route is ignored
};

// The contribution of one hit; a ray of length <= 0 contributes nothing.
float ObstacleRayContribution(const ObstacleRay& ray, float hitDistance, float rayLength);

// Hit distances (m) per ray of kObstacleRays, in order; nothing for a miss.
using ObstacleRayHits = std::array<std::optional<float>, kObstacleRays.size()>;
ObstacleRayResult CombineObstacleRays(const ObstacleRayHits& hits,
                                      const ObstacleRayLengths& lengths);
