#include "vehicles/ai/obstacle_sensor.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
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

bool IsOwnCollider(const engine::RaycastHit& hit, const engine::Rigidbody* self) {
  return self && hit.collider && hit.collider->attachedRigidbody() == self;
}

// The nearest hit that is not on `self`, or nothing when the ray first meets
// road. A ray that starts inside a convex shape does not report it, so
// casting again from just inside the own collider's surface passes through.
std::optional<float> CastPastSelf(const Vector3& origin, const Vector3& direction, float length,
                                  const Vector3& up, uint32_t mask,
                                  const engine::Rigidbody* self) {
  constexpr int kMaxSelfHits = 4;
  constexpr float kStepInside = 0.01f;
  float travelled = 0.0f;
  Vector3 from = origin;
  engine::RaycastHit hit;
  for (int i = 0; i <= kMaxSelfHits; ++i) {
    if (!engine::Physics::Raycast(from, direction, hit, length - travelled, mask,
                                  engine::QueryTriggerInteraction::Ignore))
      return std::nullopt;
    if (!IsOwnCollider(hit, self)) {
      if (engine::Vec3::Dot(hit.normal, up) > kRoadSlopeCos) return std::nullopt;
      return travelled + hit.distance;
    }
    travelled += hit.distance + kStepInside;
    if (travelled >= length) return std::nullopt;
    from = origin + direction * travelled;
  }
  return std::nullopt;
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
