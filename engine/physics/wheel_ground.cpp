#include "engine/physics/wheel_ground.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/ray_shapes.h"
#include "engine/physics/simd.h"
#include "engine/physics/triangle_rays.h"

namespace engine::physics_detail {
namespace {

bool WheelSees(const WheelRay& r, const ColliderRecord& c) {
  if (c.trigger) return false;
  if (r.touches & Layers::Mask(c.layer)) return true;
  return c.staticDefault() && r.layer == Layers::IgnoreCollision;
}

bool WheelSees(const WheelRay& r, const ObjectInfo& info) {
  if (info.trigger) return false;
  if (r.touches & info.layers.layers) return true;
  return info.layers.staticDefault && r.layer == Layers::IgnoreCollision;
}

// Rays in a mesh's own space, tested against the triangles its tree finds
// in the rays' box.
struct TriangleRays final : btTriangleCallback {
  WheelLocalRay rays[16];
  int count = 0;
  void processTriangle(btVector3* tri, int, int) override {
    for (int i = 0; i < count; ++i)
      if (rays[i].active) WheelRayTriangle(rays[i], tri[0], tri[1], tri[2]);
  }
};

// Closest hit of one ray on a compound or primitive object, child colliders
// filtered by the wheel's layer.
struct ObjectRay final : btCollisionWorld::RayResultCallback {
  const WheelRay* ray;
  ColliderRecord* collider = nullptr;
  btVector3 normal{0, 1, 0};
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = ColliderOfPart(r.m_collisionObject, part);
    if (!c || !WheelSees(*ray, *c) || r.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    collider = c;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

void Offer(WheelRay& r, float distance, const btVector3& normal, ColliderRecord* c,
           const btCollisionObject* o) {
  if (r.hit && distance >= r.distance) return;
  r.hit = true;
  r.distance = distance;
  const btVector3 dir = (r.to - r.from) / r.length;
  r.point = r.from + dir * distance;
  r.normal = normal.length2() > 0.0f ? normal.normalized() : btVector3(0, 1, 0);
  r.collider = c;
  r.object = o;
}

// True when the triangle's box misses the ray's: WheelRayTriangle's own box
// test, bounds taken the way it takes them (SSE min/max pick as its
// btSetMin/btSetMax do, NaN and signed zero included), four lanes at once.
inline bool MissesBox(const WheelLocalRay& r, const StaticGrid::Triangle& t) {
#if RACER_PHYSICS_SSE
  const __m128 a = _mm_loadu_ps(t.a.m_floats), b = _mm_loadu_ps(t.b.m_floats),
               c = _mm_loadu_ps(t.c.m_floats);
  // btSetMin(lo, v): lo = v < lo ? v : lo, which is _mm_min_ps(v, lo).
  const __m128 lo = _mm_min_ps(c, _mm_min_ps(b, a));
  const __m128 hi = _mm_max_ps(c, _mm_max_ps(b, a));
  const __m128 out = _mm_or_ps(_mm_cmplt_ps(_mm_loadu_ps(r.hi.m_floats), lo),
                               _mm_cmplt_ps(hi, _mm_loadu_ps(r.lo.m_floats)));
  return (_mm_movemask_ps(out) & 0x7) != 0;
#else
  btVector3 lo = t.a, hi = t.a;
  lo.setMin(t.b);
  lo.setMin(t.c);
  hi.setMax(t.b);
  hi.setMax(t.c);
  return r.hi.x() < lo.x() || r.lo.x() > hi.x() || r.hi.z() < lo.z() || r.lo.z() > hi.z() ||
         r.hi.y() < lo.y() || r.lo.y() > hi.y();
#endif
}

// Each ray against the grid's triangles in the cells under its footprint,
// section by section in the section's own space.
void GridRays(StaticGrid& grid, WheelRay* rays, int count) {
  if (grid.empty()) return;
  const btVector3 pad(1e-4f, 1e-4f, 1e-4f);
  for (int i = 0; i < count; ++i) {
    WheelRay& r = rays[i];
    btVector3 lo = r.from, hi = r.from;
    lo.setMin(r.to);
    hi.setMax(r.to);
    grid.NewQuery();
    WheelLocalRay lr;
    lr.best = 1e30f;
    uint32_t pose = ~0u;
    uint32_t winner = ~0u;  // the section of the nearest hit
    btVector3 normal(0, 1, 0);
    uint32_t lastSource = ~0u;
    bool sees = false;
    grid.ForEachRun(lo - pad, hi + pad, [&](const StaticGrid::Run& run, bool several) {
      const StaticGrid::Source& s = grid.source(run.source);
      if (run.source != lastSource) {
        lastSource = run.source;
        // As WheelSees for the section's collider (a solid static mesh).
        sees = s.live && ((r.touches & s.layers) != 0 ||
                          (s.staticDefault && r.layer == Layers::IgnoreCollision));
      }
      if (!sees) return;
      if (s.pose != pose) {
        // As the tree query takes the ray into a mesh's space.
        pose = s.pose;
        const btTransform& inv = grid.pose(pose).toLocal;
        lr.from = inv * r.from;
        const btVector3 to = inv * r.to;
        lr.dir = (to - lr.from) / r.length;
        lr.length = r.length;
        lr.lo = lr.from;
        lr.lo.setMin(to);
        lr.hi = lr.from;
        lr.hi.setMax(to);
        lr.lo -= pad;
        lr.hi += pad;
      }
      const float before = lr.best;
      const uint32_t end = run.first + run.count;
      for (uint32_t e = run.first; e < end; ++e) {
        const uint32_t t = grid.entry(e);
        const StaticGrid::Triangle tri = grid.triangle(t);
        // Most triangles of a cell miss the ray's narrow box: drop them
        // before the full test (which would drop them the same way). A
        // dropped triangle needs no first-visit mark: met again in another
        // cell, it is dropped again.
        if (MissesBox(lr, tri)) continue;
        if (several && !grid.FirstVisit(t)) continue;
        // Past the same box test: the rest of WheelRayTriangle.
        WheelRayHit(lr, tri.a, tri.b, tri.c);
      }
      if (lr.best < before) {
        winner = run.source;
        normal = grid.pose(s.pose).basis * lr.normal;
      }
    });
    if (winner != ~0u && lr.best <= r.length) {
      const StaticGrid::Source& s = grid.source(winner);
      Offer(r, lr.best, normal, s.info->collider, s.object);
    }
  }
}

}  // namespace

void CastWheelRays(WorldImpl& w, const BodyRecord& body, WheelRay* rays, int count) {
  if (count <= 0) return;
  btVector3 mn = rays[0].from, mx = rays[0].from;
  for (int i = 0; i < count; ++i) {
    rays[i].hit = false;
    mn.setMin(rays[i].from);
    mn.setMin(rays[i].to);
    mx.setMax(rays[i].from);
    mx.setMax(rays[i].to);
  }
  const btVector3 pad(0.01f, 0.01f, 0.01f);
  mn -= pad;
  mx += pad;
  // Only the layers some wheel sees: a wheel on "IgnoreCollision" also
  // stands on the static parts of "Default".
  uint32_t layers = 0;
  for (int i = 0; i < count; ++i) {
    layers |= rays[i].touches;
    if (rays[i].layer == Layers::IgnoreCollision) layers |= Layers::Mask(Layers::Default);
  }
  auto& found = w.scratchCandidates;
  found.clear();
  w.rayIndex.Overlap(w.world, mn, mx, layers, found);
  GridRays(w.rayIndex.grid(), rays, count);
  found.erase(std::remove_if(found.begin(), found.end(),
                             [&](const btCollisionObject* o) {
                               const ObjectInfo* info = InfoOf(o);
                               return !info || info->trigger || info->body == &body;
                             }),
              found.end());

  for (const btCollisionObject* o : found) {
    const ObjectInfo& info = *InfoOf(o);
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE && info.collider) {
      const btTransform inv = o->getWorldTransform().inverse();
      const btMatrix3x3& basis = o->getWorldTransform().getBasis();
      for (int base = 0; base < count; base += 16) {
        TriangleRays tr;
        btVector3 lmn(1e30f, 1e30f, 1e30f), lmx(-1e30f, -1e30f, -1e30f);
        for (int i = base; i < count && tr.count < 16; ++i) {
          auto& lr = tr.rays[tr.count++];
          lr.active = WheelSees(rays[i], *info.collider);
          if (!lr.active) continue;
          lr.from = inv * rays[i].from;
          const btVector3 to = inv * rays[i].to;
          lr.dir = (to - lr.from) / rays[i].length;
          lr.length = rays[i].length;
          lr.best = rays[i].hit ? rays[i].distance : 1e30f;
          lr.lo = lr.from;
          lr.lo.setMin(to);
          lr.hi = lr.from;
          lr.hi.setMax(to);
          lr.lo -= btVector3(1e-4f, 1e-4f, 1e-4f);
          lr.hi += btVector3(1e-4f, 1e-4f, 1e-4f);
          lmn.setMin(lr.from);
          lmn.setMin(to);
          lmx.setMax(lr.from);
          lmx.setMax(to);
        }
        if (lmn.x() > lmx.x()) continue;
        static_cast<const btBvhTriangleMeshShape*>(shape)->processAllTriangles(&tr, lmn - pad,
                                                                               lmx + pad);
        for (int k = 0; k < tr.count; ++k) {
          const auto& lr = tr.rays[k];
          if (lr.active && lr.best <= lr.length)
            Offer(rays[base + k], lr.best, basis * lr.normal, info.collider, o);
        }
      }
      continue;
    }
    for (int i = 0; i < count; ++i) {
      WheelRay& r = rays[i];
      if (!WheelSees(r, info)) continue;
      ObjectRay orc;
      orc.ray = &r;
      if (r.hit) orc.m_closestHitFraction = r.distance / r.length;
      RayTestObject(r.from, r.to, o, orc);
      if (orc.collider) Offer(r, orc.m_closestHitFraction * r.length, orc.normal, orc.collider, o);
    }
  }
}

}  // namespace engine::physics_detail
