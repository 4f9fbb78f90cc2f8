/*
 * Moves a test vehicle by distance along the waypoint route instead of by physics: each update
 * settles the speed, advances the distance and writes the pose found there. The sideways offset is
 * measured when the vehicle is placed and then kept. A teleport drops the placement, so the next
 * update that is not frozen measures it again from the new position.
 */
#include "tests/race/core/route_mover.h"

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/scene/find.h"
#include "engine/time/time.h"

using engine::Vector3;
namespace Vec3 = engine::Vec3;

WaypointCircuit* RouteMover::Route() {
  if (!circuit_) circuit_ = engine::FindObjectOfType<WaypointCircuit>();
  return circuit_.Get();
}

void RouteMover::PlaceOnRoute() {
  WaypointCircuit* route = Route();
  // Leaves placed_ false, so Update tries again next frame.
  if (!route || !route->cached()) return;
  const Vector3 here = transform()->position();
  float best = 0.0f, bestDistance = 1e30f;
  // Scans one lap in steps of 0.25; on a tie the earlier distance wins.
  for (float d = 0.0f; d < route->Length; d += 0.25f) {
    const float gap = Vec3::Distance(route->GetRoutePosition(d), here);
    if (gap < bestDistance) {
      bestDistance = gap;
      best = d;
    }
  }
  routeDistance = best;
  const RoutePoint rp = route->GetRoutePoint(best);
  lateral = Vec3::Dot(here - rp.position, Vec3::Cross(Vec3::up, rp.direction));
  placed_ = true;
}

bool RouteMover::Driven() const {
  if (!controllable || external) return false;
  const auto drivers = GetComponents<RacerControl>();
  // Without drivers the flags alone decide; otherwise one enabled driver is enough.
  if (drivers.empty()) return true;
  for (const RacerControl* d : drivers)
    if (d->controlEnabled()) return true;
  return false;
}

void RouteMover::Update() {
  if (frozen) return;
  WaypointCircuit* route = Route();
  if (!route) return;
  if (!placed_) PlaceOnRoute();
  if (!placed_) return;
  const float dt = engine::Time::deltaTime;
  if (Driven()) {
    currentSpeed = cruiseSpeed;
  } else {
    // Held or braking: slows to a stop within about a second.
    const float slow = 30.0f * dt * (external && brake > 0.0f ? 2.0f : 1.0f);
    // Approaches zero from either side without crossing it: 25 falls to 22 in a 0.1 s step.
    currentSpeed = currentSpeed > 0.0f ? std::max(0.0f, currentSpeed - slow)
                                       : std::min(0.0f, currentSpeed + slow);
  }
  if (currentSpeed == 0.0f) return;
  routeDistance += currentSpeed * dt;
  const RoutePoint rp = route->GetRoutePoint(routeDistance);
  // Only the facing flips in reverse; the lateral offset still uses the route's direction.
  direction_ = currentSpeed >= 0.0f ? rp.direction : -rp.direction;
  const Vector3 right = Vec3::Cross(Vec3::up, rp.direction);
  transform()->SetPositionAndRotation(rp.position + right * lateral,
                                      engine::Quat::LookRotation(direction_));
}

Vector3 RouteMover::BodyVelocity() const { return direction_ * std::abs(currentSpeed); }

void RouteMover::Teleport(const Vector3& position, const engine::Quaternion& rotation) {
  ++teleports;
  transform()->SetPositionAndRotation(position, rotation);
  currentSpeed = 0.0f;
  placed_ = false;
}

RacerControl* RouteMover::AddComputerDriver() {
  TestDriver* driver = gameObject()->AddComponent<TestDriver>();
  driver->role = RacerControlRole::Opponent;
  return driver;
}
