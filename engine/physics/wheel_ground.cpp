#include "engine/physics/wheel_ground.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/ray_shapes.h"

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
  struct LocalRay {
    btVector3 from, dir;
    btVector3 lo, hi;  // the ray's box
    float length;
    bool active;
    float best;
    btVector3 normal;
  };
  LocalRay rays[16];
  int count = 0;
  void processTriangle(btVector3* tri, int, int) override {
    btVector3 lo = tri[0], hi = tri[0];
    lo.setMin(tri[1]);
    lo.setMin(tri[2]);
    hi.setMax(tri[1]);
    hi.setMax(tri[2]);
    const btVector3 e1 = tri[1] - tri[0], e2 = tri[2] - tri[0];
    for (int i = 0; i < count; ++i) {
      LocalRay& r = rays[i];
      if (!r.active || r.hi.x() < lo.x() || r.lo.x() > hi.x() || r.hi.z() < lo.z() ||
          r.lo.z() > hi.z() || r.hi.y() < lo.y() || r.lo.y() > hi.y())
        continue;
      // Möller–Trumbore, both faces.
      const btVector3 p = r.dir.cross(e2);
      const float det = e1.dot(p);
      if (std::abs(det) < 1e-12f) continue;
      const float inv = 1.0f / det;
      const btVector3 s = r.from - tri[0];
      const float u = s.dot(p) * inv;
      if (u < -1e-6f || u > 1.0f + 1e-6f) continue;
      const btVector3 q = s.cross(e1);
      const float v = r.dir.dot(q) * inv;
      if (v < -1e-6f || u + v > 1.0f + 1e-6f) continue;
      const float t = e2.dot(q) * inv;
      if (t < 0.0f || t > r.length || t >= r.best) continue;
      btVector3 n = e1.cross(e2);
      const float len = n.length();
      if (len <= 0.0f) continue;
      n /= len;
      if (n.dot(r.dir) > 0.0f) n = -n;
      r.best = t;
      r.normal = n;
    }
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
