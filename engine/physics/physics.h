#pragma once
// Scene queries and the layer collision matrix.
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/layers.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { Ignore, Collide };

// The physics module's own pieces, each standing in for a Bullet algorithm
// it beats on a race. A world takes the set in force when it is made; with a
// piece off it runs on Bullet's algorithm instead (bench_race runs the race
// both ways, so a library upgrade shows what each piece still earns). Races
// differ between the two (other contact points), but every car still races.
struct PhysicsPieces {
  // Wheel and world rays over the static track triangles (static_grid.h);
  // off: Bullet's mesh tree queries and ray tests.
  bool staticGrid = true;
  // Car bodies' box parts against track triangles (triangle_contacts.h,
  // compound_mesh_contacts.h); off: Bullet's compound and convex-mesh pairs.
  bool boxTriangleContacts = true;
  // Body parts inside box and sphere triggers (trigger_contacts.h); off:
  // Bullet's compound pair with its full contacts.
  bool triggerContacts = true;
};

struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

class Physics {
 public:
  static Vector3 gravity;  // m/s², default (0, -9.81, 0)
  // Taken by each world when it is made; default: every piece on.
  static PhysicsPieces pieces;

  // Queries run against the active scene's world.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = 1e30f, uint32_t layerMask = Layers::AllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  // As above, passing through every collider that moves with `ignore` (its
  // compound and its triggers), so a ray from inside a car finds the
  // nearest thing that is not the car in one cast. A null `ignore` ignores
  // nothing.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
                      const Rigidbody* ignore);
  // Up to kMaxFanRays rays from one origin (a driver's sensor fan), ray i
  // along directions[i] for maxDistances[i], all with the filter and the
  // `ignore` of the Raycast above, each cast as that Raycast. Bit i of the result
  // is set when ray i hit, and hits[i] then holds its nearest hit (the
  // other entries are left as they were). Rays past kMaxFanRays are not
  // cast.
  static constexpr int kMaxFanRays = 8;
  static uint32_t RaycastFan(const Vector3& origin, const Vector3* directions,
                             const float* maxDistances, int count, RaycastHit* hits,
                             uint32_t layerMask, QueryTriggerInteraction triggers,
                             const Rigidbody* ignore);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = 1e30f,
                      uint32_t layerMask = Layers::AllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = 1e30f,
      uint32_t layerMask = Layers::AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance = 1e30f,
                         uint32_t layerMask = Layers::AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, uint32_t layerMask = Layers::AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

  // Collision matrix: whether colliders on the two layers touch. Changes
  // take effect in the next step.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Back to the game's matrix: "IgnoreCollision" touches only "Ground"
  // (and the default static world), everything else touches everything.
  static void ResetLayerCollisionMatrix();
};

}  // namespace engine
