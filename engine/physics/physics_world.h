#pragma once
// The physics world of one scene: a SceneSystem created by the first body,
// collider or wheel that wakes in a running scene. Each fixed step
// (FixedStep, after the FixedUpdate calls) it
//   1. takes in what the scene changed: new or removed parts, layers,
//      collider settings, moved transforms, body settings;
//   2. runs the wheels of every awake body (ground casts, suspension, tyres);
//   3. steps the bodies once by `dt`;
//   4. writes the bodies' poses back to their transforms;
//   5. delivers the contact and trigger callbacks collected in the step.
// Bullet stays inside; nothing here needs its headers.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/scene.h"

namespace engine {

namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of `scene`, made on first use.
  static PhysicsWorld& Of(Scene& scene) { return scene.GetOrAddSystem<PhysicsWorld>(); }
  // The world of the active scene, or null when it has none.
  static PhysicsWorld* Active();

  void FixedStep(float dt) override;
  void OnSceneStarted() override;

  // Queries (Physics:: forwards here for the active scene). Rays need a
  // non-zero direction; distances are clamped to 100 km. A ray skips every
  // collider moving with `ignore`, before any shape is tested.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               uint32_t layerMask, QueryTriggerInteraction triggers,
               const Rigidbody* ignore = nullptr);
  // Up to Physics::kMaxFanRays rays from one origin, each answered as
  // Raycast answers it; bit i of the result is set when ray i hit.
  uint32_t RaycastFan(const Vector3& origin, const Vector3* directions, const float* maxDistances,
                      int count, RaycastHit* hits, uint32_t layerMask,
                      QueryTriggerInteraction triggers, const Rigidbody* ignore);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                     float maxDistance, uint32_t layerMask,
                                     QueryTriggerInteraction triggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                  float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                       QueryTriggerInteraction triggers);

  // Counts for tests and benchmarks.
  int bodyCount() const;
  int colliderCount() const;
  // Bullet collision objects: one per body, per static part (a long mesh is
  // split into sections) and per trigger.
  int collisionObjectCount() const;
  uint64_t stepCount() const;

  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
