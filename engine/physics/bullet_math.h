#pragma once
// Conversions between the game's vectors and Bullet's (private to the
// physics module). Both use the same axes and the same formulas, so a vector
// is copied component by component; nothing is mirrored.
#include <btBulletDynamicsCommon.h>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine::bt {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const Vector3& p, const Quaternion& q) {
  return btTransform(ToBt(Quat::Normalize(q)), ToBt(p));
}

}  // namespace engine::bt
