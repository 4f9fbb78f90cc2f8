// Ray casts, sphere casts and overlaps against one world, with layer masks
// and the choice about triggers checked per collider.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/ray_shapes.h"
#include "engine/physics/world_impl.h"

namespace engine {

using physics_detail::ColliderOfPart;
using physics_detail::ColliderOfShape;
using physics_detail::ColliderRecord;
using physics_detail::InfoOf;
using physics_detail::ObjectInfo;

namespace {

// Caps the length of a cast, so an infinite maxDistance still gives a finite end point.
constexpr float kMaxQueryDistance = 1e5f;

// Filters in two stages: ObjectPasses refuses whole Bullet objects before any shape is tested, and
// ColliderPasses then checks the single collider that was hit.
struct QueryFilter {
  uint32_t mask;
  bool triggers;
  const physics_detail::BodyRecord* ignore = nullptr;  // objects moving with it are skipped
  // A coarse test: one layer shared with the mask is enough. A body with parts on layers 2 and 5
  // passes a mask for layer 5 even if the ray then meets the layer 2 part, so the collider must be
  // checked again on each hit.
  bool ObjectPasses(const btCollisionObject* o) const {
    const ObjectInfo* info = InfoOf(o);
    if (!info) return false;
    if (info->trigger && !triggers) return false;
    if (ignore && info->body == ignore) return false;
    return (info->layers.layers & mask) != 0;
  }
  // Refuses null, so the collectors can pass on a failed collider lookup unchecked.
  bool ColliderPasses(const ColliderRecord* c) const {
    return c && (mask & Layers::Mask(c->layer)) && (triggers || !c->trigger);
  }
};

// The nearest hit of a ray, or every hit (the nearest per collider).
struct RayCollector final : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 from, to;
  bool all = false;
  struct Hit {
    ColliderRecord* collider;
    float fraction;
    btVector3 normal;
  };
  bool found = false;  // the nearest hit, when not all
  Hit nearest{};
  std::vector<Hit> hits;  // every hit, when all

  RayCollector(QueryFilter f, const btVector3& a, const btVector3& b, bool every)
      : filter(f), from(a), to(b), all(every) {}
  // Replaces Bullet's own group and mask test, so the filter groups given to objects in the
  // broadphase don't affect queries.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Without shape info there is no part index, and -1 is passed to the lookup.
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = ColliderOfPart(r.m_collisionObject, part);
    // Returning the fraction unchanged keeps a refused hit from shortening the ray, so colliders
    // behind it can still be found.
    if (!filter.ColliderPasses(c)) return m_closestHitFraction;
    // A local normal needs only the object's rotation, as a direction has no position to move.
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() *
                                                 r.m_hitNormalLocal;
    m_collisionObject = r.m_collisionObject;
    if (!all) {
      // On equal fractions the first hit reported stays: after 0.4, another 0.4 is ignored and 0.3
      // replaces it.
      if (found && r.m_hitFraction >= nearest.fraction) return m_closestHitFraction;
      found = true;
      nearest = Hit{c, r.m_hitFraction, n};
      // Shortens the ray to this hit, which lets Bullet pass over whatever lies farther along.
      m_closestHitFraction = r.m_hitFraction;
      return r.m_hitFraction;
    }
    // One collider can report several hits, such as triangles of a mesh. Hits at 0.6 and then 0.2
    // on the same collider leave one entry, at 0.2.
    auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.collider == c; });
    if (it == hits.end()) {
      hits.push_back({c, r.m_hitFraction, n});
    } else if (r.m_hitFraction < it->fraction) {
      *it = {c, r.m_hitFraction, n};
    }
    // The fraction must stay at its starting value here; lowering it would drop the colliders
    // behind this one.
    return m_closestHitFraction;
  }
};

// Keeps the nearest hit of a swept shape; collider stays null when nothing passed the filter.
// Unlike RayCollector, a later hit at an equal fraction replaces the earlier one.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  ColliderRecord* collider = nullptr;
  btVector3 point, normal;
  explicit SweepCollector(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = ColliderOfPart(r.m_hitCollisionObject, part);
    if (!filter.ColliderPasses(c) || r.m_hitFraction > m_closestHitFraction)
      return m_closestHitFraction;
    collider = c;
    m_closestHitFraction = r.m_hitFraction;
    // Despite its name, Bullet gives this point in world space for a convex sweep, so it isn't
    // transformed, while the normal may need to be.
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe;
  std::vector<ColliderRecord*> found;
  OverlapCollector(QueryFilter f, const btCollisionObject* p) : filter(f), probe(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports pairs that are close but still apart, with a positive distance. Exact
    // touching, at 0, counts as an overlap.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe can arrive on either side of the pair, so the other side's wrapper and index must
    // be picked together.
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
    // The touched shape is looked up first; the part index serves only when that shape leads to no
    // collider.
    ColliderRecord* c = ColliderOfShape(other->getCollisionShape());
    if (!c) c = ColliderOfPart(other->getCollisionObject(), firstIsProbe ? index1 : index0);
    // A collider may give several contact points, but is listed once.
    if (filter.ColliderPasses(c) && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }
};

// Checks and normalizes a ray; dir and length may be used only when it returns true. Direction (0,
// 0, 4) with maxDistance 10 gives dir (0, 0, 1) and length 10, so the direction's own length
// doesn't stretch the ray.
bool Ray(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& dir,
         float& length) {
  const float len = Vec3::Magnitude(direction);
  // Written as a negated comparison so that a NaN length fails too, along with a zero direction.
  if (!(len > 1e-8f) || !Vec3::IsFinite(origin) || !std::isfinite(len)) return false;
  dir = direction / len;
  length = std::min(maxDistance, kMaxQueryDistance);
  // Also refuses a zero, negative or NaN maxDistance; std::min hands the NaN through to this
  // comparison.
  return length > 0.0f;
}

RaycastHit MakeHit(ColliderRecord* c, const Vector3& point, const btVector3& normal,
                   float distance) {
  RaycastHit hit;
  hit.collider = c->collider;
  hit.point = point;
  hit.normal = Vec3::Normalized(bt::FromBt(normal));
  hit.distance = distance;
  return hit;
}

}  // namespace

// Leaves hit untouched when it returns false.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
                           const Rigidbody* ignore) {
  Vector3 dir;
  float length;
  if (!Ray(origin, direction, maxDistance, dir, length)) return false;
  // Builds colliders and attachments still pending, so the cast can meet them. It doesn't scan for
  // moved transforms; that is done by Sync.
  impl_->SyncStructure();
  const btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * length);
  // Read after the sync: a body enabled this frame has its record only now.
  const physics_detail::BodyRecord* skip =
      ignore ? physics_detail::Access::Record(*ignore) : nullptr;
  RayCollector cb({layerMask, triggers == QueryTriggerInteraction::Collide, skip}, from, to, false);
  impl_->rayIndex.Cast(impl_->world, from, to, layerMask, cb);
  if (!cb.found) return false;
  const auto& h = cb.nearest;
  // The fraction runs along the whole ray: with length 20, a fraction of 0.25 is a distance of 5.
  hit = MakeHit(h.collider, origin + dir * (length * h.fraction), h.normal, length * h.fraction);
  return true;
}

uint32_t Physics::RaycastFan(const Vector3& origin, const Vector3* directions,
                             const float* maxDistances, int count, RaycastHit* hits,
                             uint32_t layerMask, QueryTriggerInteraction triggers,
                             const Rigidbody* ignore) {
  PhysicsWorld* world = PhysicsWorld::Active();
  return world ? world->RaycastFan(origin, directions, maxDistances, count, hits, layerMask,
                                   triggers, ignore)
               : 0;
}

// Bit i of the result tells that hits[i] was written; the other entries keep their old content.
// With hits on rays 0 and 2 the result is 5.
uint32_t PhysicsWorld::RaycastFan(const Vector3& origin, const Vector3* directions,
                                  const float* maxDistances, int count, RaycastHit* hits,
                                  uint32_t layerMask, QueryTriggerInteraction triggers,
                                  const Rigidbody* ignore) {
  // Rays past the limit are not cast and get no bit. The limit must not exceed 32, the width of
  // the result, and a negative count casts nothing.
  count = std::min(count, Physics::kMaxFanRays);
  impl_->SyncStructure();
  const physics_detail::BodyRecord* skip =
      ignore ? physics_detail::Access::Record(*ignore) : nullptr;
  // The rays' ends, and the box around all of them: the bodies it meets are
  // the only ones any ray can reach (the ignored body's are passed over
  // anyway), found once for the fan.
  struct FanRay {
    btVector3 from, to;
    Vector3 dir;
    float length;
    // False for a ray that Ray refused, whose end points are then unset and must not be read.
    bool cast;
  } rays[Physics::kMaxFanRays];
  btVector3 lo(0, 0, 0), hi(0, 0, 0);
  bool any = false;
  for (int i = 0; i < count; ++i) {
    FanRay& r = rays[i];
    r.cast = Ray(origin, directions[i], maxDistances[i], r.dir, r.length);
    if (!r.cast) continue;
    r.from = bt::ToBt(origin);
    r.to = bt::ToBt(origin + r.dir * r.length);
    // Starts the box at the fan's origin. Growing it from the zeros above would stretch it to the
    // world's origin: a ray from x = 100 to 110 would span 0 to 110.
    if (!any) lo = hi = r.from;
    any = true;
    lo.setMin(r.to);
    hi.setMax(r.to);
  }
  if (!any) return 0;
  // This list belongs to the world and is shared between calls, so two fans must not run on one
  // world at once.
  auto& near = impl_->fanBodies;
  impl_->rayIndex.MovingNear(impl_->world, lo, hi, skip, near);
  uint32_t hitRays = 0;
  for (int i = 0; i < count; ++i) {
    const FanRay& r = rays[i];
    if (!r.cast) continue;
    RayCollector cb({layerMask, triggers == QueryTriggerInteraction::Collide, skip}, r.from, r.to,
                    false);
    impl_->rayIndex.Cast(impl_->world, r.from, r.to, layerMask, cb, near);
    if (!cb.found) continue;
    const auto& h = cb.nearest;
    hits[i] = MakeHit(h.collider, origin + r.dir * (r.length * h.fraction), h.normal,
                      r.length * h.fraction);
    hitRays |= 1u << i;
  }
  return hitRays;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  Vector3 dir;
  float length;
  if (!Ray(origin, direction, maxDistance, dir, length)) return out;
  impl_->SyncStructure();
  const btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * length);
  RayCollector cb({layerMask, triggers == QueryTriggerInteraction::Collide}, from, to, true);
  impl_->rayIndex.Cast(impl_->world, from, to, layerMask, cb);
  // Hits come in the order Bullet reports them, so they are sorted nearest first; the order of
  // equal fractions is not fixed.
  std::sort(cb.hits.begin(), cb.hits.end(),
            [](const RayCollector::Hit& a, const RayCollector::Hit& b) {
              return a.fraction < b.fraction;
            });
  for (const auto& h : cb.hits)
    out.push_back(
        MakeHit(h.collider, origin + dir * (length * h.fraction), h.normal, length * h.fraction));
  return out;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              RaycastHit& hit, float maxDistance, uint32_t layerMask,
                              QueryTriggerInteraction triggers) {
  // A zero, negative or NaN radius falls back to a plain ray.
  if (!(radius > 0.0f)) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
  Vector3 dir;
  float length;
  if (!Ray(origin, direction, maxDistance, dir, length)) return false;
  impl_->SyncStructure();
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), bt::ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), bt::ToBt(origin + dir * length));
  SweepCollector cb({layerMask, triggers == QueryTriggerInteraction::Collide});
  impl_->world.convexSweepTest(&sphere, from, to, cb, 0.0f);
  if (!cb.collider) return false;
  // The distance is how far the sphere's centre travels, not how far the point is: a sphere of
  // radius 1 moving straight at a wall 10 away gives about 9, with the point on the wall.
  hit = MakeHit(cb.collider, bt::FromBt(cb.point), cb.normal, length * cb.m_closestHitFraction);
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (!(radius > 0.0f) || !Vec3::IsFinite(center)) return out;
  impl_->SyncStructure();
  btSphereShape sphere(radius);
  // The probe is never added to the world; it lives only for this contact test, and its address
  // tells the collector which side of a pair to skip.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::ToBt(center)));
  OverlapCollector cb({layerMask, triggers == QueryTriggerInteraction::Collide}, &probe);
  impl_->world.contactTest(&probe, cb);
  for (ColliderRecord* c : cb.found) out.push_back(c->collider);
  return out;
}

}  // namespace engine
