#pragma once
// The two ray-triangle tests the module uses (private to the physics
// module), kept in one place so every path that tests a triangle gives the
// same answer bit for bit.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/physics/simd.h"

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

#if RACER_PHYSICS_SSE
// Lane by lane the same float operations as btVector3's cross and dot
// (x, y and z; the dot summed x + y, then + z), so the same results bit
// for bit, in fewer instructions.
inline __m128 WheelCross(__m128 a, __m128 b) {
  const __m128 ayzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
  const __m128 azxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
  const __m128 byzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
  const __m128 bzxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
  return _mm_sub_ps(_mm_mul_ps(ayzx, bzxy), _mm_mul_ps(azxy, byzx));
}
inline float WheelDot(__m128 a, __m128 b) {
  const __m128 m = _mm_mul_ps(a, b);
  const __m128 xy = _mm_add_ss(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 1, 1, 1)));
  return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(m, m)));
}
#endif

// The nearest-hit update of WheelRayHit once the hit's distance `t` and
// the triangle's un-normalised normal `n` are known.
inline void WheelRayTake(WheelLocalRay& r, float t, btVector3 n) {
  const float len = n.length();
  if (len <= 0.0f) return;
  n /= len;
  if (n.dot(r.dir) > 0.0f) n = -n;
  r.best = t;
  r.normal = n;
}

// Wheel rays past the box test: Möller–Trumbore, both faces. A hit nearer
// than the ray's best becomes its best (distance and the unit normal facing
// the ray). This is the plain form in btVector3 arithmetic; WheelRayHit
// gives the same bits.
inline void WheelRayHitPlain(WheelLocalRay& r, const btVector3& a, const btVector3& b,
                             const btVector3& c) {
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
  WheelRayTake(r, t, e1.cross(e2));
}

inline void WheelRayHit(WheelLocalRay& r, const btVector3& a, const btVector3& b,
                        const btVector3& c) {
#if RACER_PHYSICS_SSE
  const __m128 va = _mm_loadu_ps(a.m_floats);
  const __m128 e1 = _mm_sub_ps(_mm_loadu_ps(b.m_floats), va);
  const __m128 e2 = _mm_sub_ps(_mm_loadu_ps(c.m_floats), va);
  const __m128 dir = _mm_loadu_ps(r.dir.m_floats);
  const __m128 p = WheelCross(dir, e2);
  const float det = WheelDot(e1, p);
  if (std::abs(det) < 1e-12f) return;
  const float inv = 1.0f / det;
  const __m128 s = _mm_sub_ps(_mm_loadu_ps(r.from.m_floats), va);
  const float u = WheelDot(s, p) * inv;
  if (u < -1e-6f || u > 1.0f + 1e-6f) return;
  const __m128 q = WheelCross(s, e1);
  const float v = WheelDot(dir, q) * inv;
  if (v < -1e-6f || u + v > 1.0f + 1e-6f) return;
  const float t = WheelDot(e2, q) * inv;
  if (t < 0.0f || t > r.length || t >= r.best) return;
  alignas(16) float n[4];
  _mm_store_ps(n, WheelCross(e1, e2));
  WheelRayTake(r, t, btVector3(n[0], n[1], n[2]));
#else
  WheelRayHitPlain(r, a, b, c);
#endif
}

// True when the triangle's box misses the ray's (the box test of
// WheelRayTriangle).
inline bool WheelRayMissesBox(const WheelLocalRay& r, const btVector3& a, const btVector3& b,
                              const btVector3& c) {
  btVector3 lo = a, hi = a;
  lo.setMin(b);
  lo.setMin(c);
  hi.setMax(b);
  hi.setMax(c);
  return r.hi.x() < lo.x() || r.lo.x() > hi.x() || r.hi.z() < lo.z() || r.lo.z() > hi.z() ||
         r.hi.y() < lo.y() || r.lo.y() > hi.y();
}

// Wheel rays: Möller–Trumbore, both faces, after a test of the triangle's
// box against the ray's. A hit nearer than the ray's best becomes its best
// (distance and the unit normal facing the ray).
inline void WheelRayTriangle(WheelLocalRay& r, const btVector3& a, const btVector3& b,
                             const btVector3& c) {
  if (WheelRayMissesBox(r, a, b, c)) return;
  WheelRayHit(r, a, b, c);
}

}  // namespace engine::physics_detail
