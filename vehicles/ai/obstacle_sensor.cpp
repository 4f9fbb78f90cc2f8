#include "vehicles/ai/obstacle_sensor.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/physics.h"

namespace {

using engine::Vector3;

struct RayDirection {
  float cosA, sinA;
};

const std::array<RayDirection, kObstacleRays.size()>& RayDirections() {
  static const auto table = [] {
    std::array<RayDirection, kObstacleRays.size()> t{};
    for (size_t i = 0; i < kObstacleRays.size(); ++i) {
      const float a = kObstacleRays[i].angleDegrees * engine::Mathf::Deg2Rad;
      t[i] = {std::cos(a), std::sin(a)};
    }
    return t;
  }();
  return table;
}

}  // namespace

ObstacleRayHits CastObstacleRays(const ObstacleFrame& frame, const ObstacleRayLengths& lengths,
                                 uint32_t layerMask, const engine::Rigidbody* self) {
  static_assert(kObstacleRays.size() <= engine::Physics::kMaxFanRays);
  // All six in one fan: the cast passes through the vehicle's own colliders,
  // which the rays start inside, and meets each other body once for all.
  ObstacleRayHits hits{};
  const auto& directions = RayDirections();
  Vector3 dirs[kObstacleRays.size()];
  float rayLengths[kObstacleRays.size()];
  for (size_t i = 0; i < kObstacleRays.size(); ++i) {
    // A ray of no length is not cast (its length stays 0).
    rayLengths[i] = lengths.Of(kObstacleRays[i].length);
    if (!(rayLengths[i] > 0.0f)) rayLengths[i] = 0.0f;
    dirs[i] = frame.forward * directions[i].cosA + frame.right * directions[i].sinA;
  }
  engine::RaycastHit found[kObstacleRays.size()];
  const uint32_t hit = engine::Physics::RaycastFan(
      frame.origin, dirs, rayLengths, static_cast<int>(kObstacleRays.size()), found, layerMask,
      engine::QueryTriggerInteraction::Ignore, self);
  for (size_t i = 0; i < kObstacleRays.size(); ++i) {
    if (!(hit & (1u << i))) continue;
    // A surface facing up is road: the ray ends there without a hit.
    if (engine::Vec3::Dot(found[i].normal, frame.up) > kRoadSlopeCos) continue;
    hits[i] = found[i].distance;
  }
  return hits;
}
