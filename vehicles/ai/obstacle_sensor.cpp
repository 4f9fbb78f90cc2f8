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

// The nearest hit that is not on `self`, or nothing when the ray first meets
// road. The cast passes through the vehicle's own colliders, which the ray
// starts inside.
std::optional<float> CastPastSelf(const Vector3& origin, const Vector3& direction, float length,
                                  const Vector3& up, uint32_t mask,
                                  const engine::Rigidbody* self) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(origin, direction, hit, length, mask,
                                engine::QueryTriggerInteraction::Ignore, self))
    return std::nullopt;
  if (engine::Vec3::Dot(hit.normal, up) > kRoadSlopeCos) return std::nullopt;
  return hit.distance;
}

}  // namespace

ObstacleRayHits CastObstacleRays(const ObstacleFrame& frame, const ObstacleRayLengths& lengths,
                                 uint32_t layerMask, const engine::Rigidbody* self) {
  ObstacleRayHits hits{};
  const auto& directions = RayDirections();
  for (size_t i = 0; i < kObstacleRays.size(); ++i) {
    const float length = lengths.Of(kObstacleRays[i].length);
    if (!(length > 0.0f)) continue;
    const Vector3 direction = frame.forward * directions[i].cosA + frame.right * directions[i].sinA;
    hits[i] = CastPastSelf(frame.origin, direction, length, frame.up, layerMask, self);
  }
  return hits;
}
