#pragma once
// The two ray-triangle tests the module uses (private to the physics
// module), kept in one place so every path that tests a triangle gives the
// same answer bit for bit.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine::physics_detail {

// World rays: as btTriangleRaycastCallback::processTriangle (both faces
// unless `flags` filter back faces, the same edge tolerance, the normal
// flipped toward the ray's start unless asked to keep it). True with the
// fraction along from..to and the unit normal when the triangle is hit
// below `limit`.
inline bool BulletRayHitsTriangle(const btVector3& from, const btVector3& to, const btVector3& a,
                                  const btVector3& b, const btVector3& c, unsigned flags,
                                  float limit, float& fraction, btVector3& normalOut) {
  const btVector3 v10 = b - a;
  const btVector3 v20 = c - a;
  btVector3 normal = v10.cross(v20);
  const btScalar dist = a.dot(normal);
  btScalar distA = normal.dot(from);
  distA -= dist;
  btScalar distB = normal.dot(to);
  distB -= dist;
  if (distA * distB >= btScalar(0.0)) return false;
  if ((flags & btTriangleRaycastCallback::kF_FilterBackfaces) != 0 && distA <= btScalar(0.0))
    return false;
  const btScalar f = distA / (distA - distB);
  if (!(f < limit)) return false;
  const btScalar tolerance = normal.length2() * btScalar(-0.0001);
  btVector3 point;
  point.setInterpolate3(from, to, f);
  const btVector3 v0p = a - point;
  const btVector3 v1p = b - point;
  if (!(v0p.cross(v1p).dot(normal) >= tolerance)) return false;
  const btVector3 v2p = c - point;
  if (!(v1p.cross(v2p).dot(normal) >= tolerance)) return false;
  if (!(v2p.cross(v0p).dot(normal) >= tolerance)) return false;
  normal.normalize();
  if ((flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) == 0 && distA <= btScalar(0.0))
    normal = -normal;
  fraction = f;
  normalOut = normal;
  return true;
}

// A wheel's ground ray in a mesh's own space: unit direction, `length`
// long, its box padded a little, and the nearest hit so far.
struct WheelLocalRay {
  btVector3 from{0, 0, 0}, dir{0, -1, 0};
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // the ray's box
  float length = 0.0f;
  bool active = false;
  float best = 1e30f;  // distance of the nearest hit so far
  btVector3 normal{0, 1, 0};
};

// Wheel rays: Möller–Trumbore, both faces, after a test of the triangle's
// box against the ray's. A hit nearer than the ray's best becomes its best
// (distance and the unit normal facing the ray).
inline void WheelRayTriangle(WheelLocalRay& r, const btVector3& a, const btVector3& b,
                             const btVector3& c) {
  btVector3 lo = a, hi = a;
  lo.setMin(b);
  lo.setMin(c);
  hi.setMax(b);
  hi.setMax(c);
  if (r.hi.x() < lo.x() || r.lo.x() > hi.x() || r.hi.z() < lo.z() || r.lo.z() > hi.z() ||
      r.hi.y() < lo.y() || r.lo.y() > hi.y())
    return;
  const btVector3 e1 = b - a, e2 = c - a;
  const btVector3 p = r.dir.cross(e2);
  const float det = e1.dot(p);
  if (std::abs(det) < 1e-12f) return;
  const float inv = 1.0f / det;
  const btVector3 s = r.from - a;
  const float u = s.dot(p) * inv;
  if (u < -1e-6f || u > 1.0f + 1e-6f) return;
  const btVector3 q = s.cross(e1);
  const float v = r.dir.dot(q) * inv;
  if (v < -1e-6f || u + v > 1.0f + 1e-6f) return;
  const float t = e2.dot(q) * inv;
  if (t < 0.0f || t > r.length || t >= r.best) return;
  btVector3 n = e1.cross(e2);
  const float len = n.length();
  if (len <= 0.0f) return;
  n /= len;
  if (n.dot(r.dir) > 0.0f) n = -n;
  r.best = t;
  r.normal = n;
}

}  // namespace engine::physics_detail
