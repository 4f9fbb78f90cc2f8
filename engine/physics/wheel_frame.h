#pragma once
// Per-wheel frame and effective-mass arithmetic of the wheel step (private
// to the physics module), in four lanes where SSE is there: the same float
// operations, element by element and in the same order, as the plain
// btVector3 / btMatrix3x3 forms next to them, so the same bits.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/triangle_rays.h"

namespace engine::physics_detail {

#if RACER_PHYSICS_SSE
inline __m128 Lanes(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }
#endif

// 1 / effective mass of the body at `rel` (from its centre) along `dir`:
// invMass + c . (I c) with c = rel x dir.
inline float InvMassPlain(const btRigidBody& body, const btVector3& rel, const btVector3& dir) {
  const btVector3 c = rel.cross(dir);
  return body.getInvMass() + c.dot(body.getInvInertiaTensorWorld() * c);
}

inline float InvMass(const btRigidBody& body, const btVector3& rel, const btVector3& dir) {
#if RACER_PHYSICS_SSE
  const btMatrix3x3& inertia = body.getInvInertiaTensorWorld();
  const __m128 c = WheelCross(Lanes(rel), Lanes(dir));
  const __m128 ic = _mm_setr_ps(WheelDot(Lanes(inertia[0]), c), WheelDot(Lanes(inertia[1]), c),
                                WheelDot(Lanes(inertia[2]), c), 0.0f);
  return body.getInvMass() + WheelDot(c, ic);
#else
  return InvMassPlain(body, rel, dir);
#endif
}

// The wheel's turned frame: up, the second column of root * local, and the
// steered forward, root * local * (sin, 0, cos).
inline void WheelAxesPlain(const btMatrix3x3& root, const btMatrix3x3& local, float sinSteer,
                           float cosSteer, btVector3& up, btVector3& forward) {
  const btMatrix3x3 basis = root * local;
  up = basis.getColumn(1);
  forward = basis * btVector3(sinSteer, 0.0f, cosSteer);
}

inline void WheelAxes(const btMatrix3x3& root, const btMatrix3x3& local, float sinSteer,
                      float cosSteer, btVector3& up, btVector3& forward) {
#if RACER_PHYSICS_SSE
  const __m128 l0 = Lanes(local[0]), l1 = Lanes(local[1]), l2 = Lanes(local[2]);
  const __m128 steer = _mm_setr_ps(sinSteer, 0.0f, cosSteer, 0.0f);
  alignas(16) float row[3][4];
  float f[3];
  for (int r = 0; r < 3; ++r) {
    // Element c of row r: local[0][c] * root[r][0] + local[1][c] * root[r][1]
    // + local[2][c] * root[r][2], as btMatrix3x3's product adds them.
    const __m128 m = _mm_add_ps(_mm_add_ps(_mm_mul_ps(l0, _mm_set1_ps(root[r][0])),
                                           _mm_mul_ps(l1, _mm_set1_ps(root[r][1]))),
                                _mm_mul_ps(l2, _mm_set1_ps(root[r][2])));
    _mm_store_ps(row[r], m);
    f[r] = WheelDot(m, steer);
  }
  up.setValue(row[0][1], row[1][1], row[2][1]);
  forward.setValue(f[0], f[1], f[2]);
#else
  WheelAxesPlain(root, local, sinSteer, cosSteer, up, forward);
#endif
}

// A tyre's contact velocity on still ground, less what its own last push
// did there, along the tread and across it.
inline void TreadSpeedsPlain(const btRigidBody& body, const btVector3& rel,
                             const btVector3& pushedVelocity, const btVector3& fwd,
                             const btVector3& side, float& along, float& across) {
  const btVector3 v = body.getVelocityInLocalPoint(rel) - pushedVelocity;
  along = v.dot(fwd);
  across = v.dot(side);
}

inline void TreadSpeeds(const btRigidBody& body, const btVector3& rel,
                        const btVector3& pushedVelocity, const btVector3& fwd,
                        const btVector3& side, float& along, float& across) {
#if RACER_PHYSICS_SSE
  const __m128 v = _mm_sub_ps(_mm_add_ps(Lanes(body.getLinearVelocity()),
                                         WheelCross(Lanes(body.getAngularVelocity()), Lanes(rel))),
                              Lanes(pushedVelocity));
  along = WheelDot(v, Lanes(fwd));
  across = WheelDot(v, Lanes(side));
#else
  TreadSpeedsPlain(body, rel, pushedVelocity, fwd, side, along, across);
#endif
}

// A tyre's push over the step, (fwd F + side S) dt, and what it alone does
// at the contact through the effective masses, fwd (F kLong dt) + side
// (S kLat dt).
inline void TyrePushPlain(const btVector3& fwd, const btVector3& side, float forwardForce,
                          float sideForce, float invLong, float invLat, float dt, btVector3& push,
                          btVector3& pushedVelocity) {
  push = (fwd * forwardForce + side * sideForce) * dt;
  pushedVelocity = fwd * (forwardForce * invLong * dt) + side * (sideForce * invLat * dt);
}

inline void TyrePush(const btVector3& fwd, const btVector3& side, float forwardForce,
                     float sideForce, float invLong, float invLat, float dt, btVector3& push,
                     btVector3& pushedVelocity) {
#if RACER_PHYSICS_SSE
  const __m128 f = Lanes(fwd), s = Lanes(side);
  alignas(16) float p[4], v[4];
  _mm_store_ps(p, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(f, _mm_set1_ps(forwardForce)),
                                        _mm_mul_ps(s, _mm_set1_ps(sideForce))),
                             _mm_set1_ps(dt)));
  _mm_store_ps(v, _mm_add_ps(_mm_mul_ps(f, _mm_set1_ps(forwardForce * invLong * dt)),
                             _mm_mul_ps(s, _mm_set1_ps(sideForce * invLat * dt))));
  push.setValue(p[0], p[1], p[2]);
  pushedVelocity.setValue(v[0], v[1], v[2]);
#else
  TyrePushPlain(fwd, side, forwardForce, sideForce, invLong, invLat, dt, push, pushedVelocity);
#endif
}

}  // namespace engine::physics_detail
