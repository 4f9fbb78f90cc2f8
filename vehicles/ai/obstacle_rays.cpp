/*
 * Reduces the hit distances to one signed correction by adding up the weighted hits, so obstacles
 * on opposite sides offset each other.
 */
#include "vehicles/ai/obstacle_rays.h"

#include "engine/math/mathf.h"

using engine::Mathf::Abs;
using engine::Mathf::Lerp;

float ObstacleRayLengths::Of(ObstacleRayLength which) const {
  switch (which) {
    case ObstacleRayLength::Wide:
      return wide;
    case ObstacleRayLength::Tight:
      return tight;
    case ObstacleRayLength::Side:
      return side;
  }
  return 0.0f;
}

float ObstacleRayContribution(const ObstacleRay& ray, float hitDistance, float rayLength) {
  if (!(rayLength > 0.0f)) return 0.0f;
  // A Wide ray of weight -0.5 and length 20 hit at 5 m gives -0.375.
  return Lerp(ray.weight, 0.0f, hitDistance / rayLength);
}

ObstacleRayResult CombineObstacleRays(const ObstacleRayHits& hits,
                                      const ObstacleRayLengths& lengths) {
  ObstacleRayResult result;
  float sum = 0.0f;
  for (size_t i = 0; i < kObstacleRays.size(); ++i) {
    // A miss is an empty entry; a distance of 0 is a hit at full weight.
    if (!hits[i]) continue;
    result.raycasting = true;
    const ObstacleRay& ray = kObstacleRays[i];
    sum += ObstacleRayContribution(ray, *hits[i], lengths.Of(ray.length));
  }
  if (result.raycasting) {
    result.rayInput = sum;
    // Equal hits on both sides sum to 0, so the route keeps steering although raycasting is true.
    result.ignoreWaypointNow = Abs(sum) > 0.5f;
  }
  return result;
}
