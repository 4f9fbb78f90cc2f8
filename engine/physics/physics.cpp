/*
 * Forwards the static scene queries to the active scene's PhysicsWorld, looked up anew on each
 * call. The shorter Raycast overloads funnel into the one that takes `ignore`, so they share its
 * filtering. Without an active world a query reports no hit: false, or an empty list.
 */
#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Vector3 Physics::gravity{0.0f, -9.81f, 0.0f};
PhysicsPieces Physics::pieces{};

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

// A collider attached to a body gives the body's transform, even if the collider sits on another
// object; one with no body gives its own, and an empty hit gives null.
Transform* RaycastHit::transform() const {
  if (Rigidbody* rb = rigidbody()) return rb->transform();
  return collider ? collider->transform() : nullptr;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
                      const Rigidbody* ignore) {
  // With no world, `hit` is left as the caller passed it, so read it only after a true result.
  PhysicsWorld* world = PhysicsWorld::Active();
  return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers, ignore);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  // The local hit is thrown away. Passing it as the third argument selects the overload with a
  // RaycastHit, not this one again.
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Active();
  if (!world) return {};
  return world->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, uint32_t layerMask,
                         QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Active();
  return world &&
         world->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius,
                                              uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Active();
  if (!world) return {};
  return world->OverlapSphere(center, radius, layerMask, triggers);
}

}  // namespace engine
