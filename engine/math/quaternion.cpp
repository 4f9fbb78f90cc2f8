#include "engine/math/quaternion.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine::Quat {
namespace {

// Below this cos(pitch) the yaw and roll axes line up (gimbal lock): the
// readback puts the whole turn into yaw and reports roll 0.
constexpr float kGimbalCos = 5e-4f;

// Degrees wrapped into [0, 360).
float WrapDegrees(float degrees) { return Mathf::Repeat(degrees, 360.0f); }

float Dot(const Quaternion& a, const Quaternion& b) {
  return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

// Rotation by 180 degrees about an axis perpendicular to the unit vector `v`,
// preferring the vertical axis so that turning forward round to back is a yaw.
Quaternion HalfTurnPerpendicularTo(const Vector3& v) {
  Vector3 axis = Vec3::ProjectOnPlane(Vec3::up, v);
  if (Vec3::SqrMagnitude(axis) < 1e-6f) axis = Vec3::ProjectOnPlane(Vec3::forward, v);
  axis = glm::normalize(axis);
  return Quaternion(0.0f, axis.x, axis.y, axis.z);
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion qa = Normalize(a);
  Quaternion qb = Normalize(b);
  float cosTheta = Dot(qa, qb);
  // q and -q are the same rotation: go the short way round.
  if (cosTheta < 0.0f) {
    qb = -qb;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) {
    return Normalize(Quaternion(qa.w + (qb.w - qa.w) * t, qa.x + (qb.x - qa.x) * t,
                                qa.y + (qb.y - qa.y) * t, qa.z + (qb.z - qa.z) * t));
  }
  const float theta = std::acos(Mathf::Clamp(cosTheta, -1.0f, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalize(qa * wa + qb * wb);
}

}  // namespace

Quaternion Euler(float pitchX, float yawY, float rollZ) {
  const Quaternion yaw = AngleAxis(yawY, Vec3::up);
  const Quaternion pitch = AngleAxis(pitchX, Vec3::right);
  const Quaternion roll = AngleAxis(rollZ, Vec3::forward);
  // Roll is applied first, then pitch, then yaw.
  return yaw * pitch * roll;
}

Quaternion Euler(const Vector3& eulerDegrees) {
  return Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
}

namespace {

// Entries of the rotation matrix M = Ry(yaw) * Rx(pitch) * Rz(roll) of a
// unit quaternion, by row and column. m12 = -sin(pitch); m10, m11 =
// cos(pitch) * (sin, cos)(roll); m02, m22 = cos(pitch) * (sin, cos)(yaw).
struct EulerMatrix {
  float m00, m02, m10, m11, m12, m20, m22;
  explicit EulerMatrix(const Quaternion& q)
      : m00(1.0f - 2.0f * (q.y * q.y + q.z * q.z)),
        m02(2.0f * (q.x * q.z + q.w * q.y)),
        m10(2.0f * (q.x * q.y + q.w * q.z)),
        m11(1.0f - 2.0f * (q.x * q.x + q.z * q.z)),
        m12(2.0f * (q.y * q.z - q.w * q.x)),
        m20(2.0f * (q.x * q.z - q.w * q.y)),
        m22(1.0f - 2.0f * (q.x * q.x + q.y * q.y)) {}
  float CosPitch() const { return std::sqrt(m10 * m10 + m11 * m11); }
  // Looking straight up or down the roll is taken as 0: then m00 = cos(yaw)
  // and m20 = -sin(yaw).
  float Yaw(float cosPitch) const {
    return cosPitch > kGimbalCos ? std::atan2(m02, m22) : std::atan2(-m20, m00);
  }
};

}  // namespace

Vector3 EulerAngles(const Quaternion& rotation) {
  const EulerMatrix m(Normalize(rotation));
  const float cosPitch = m.CosPitch();
  const float pitch = std::atan2(-m.m12, cosPitch);
  const float yaw = m.Yaw(cosPitch);
  const float roll = cosPitch > kGimbalCos ? std::atan2(m.m10, m.m11) : 0.0f;
  return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg),
          WrapDegrees(roll * Mathf::Rad2Deg)};
}

float EulerYaw(const Quaternion& rotation) {
  const EulerMatrix m(Normalize(rotation));
  return WrapDegrees(m.Yaw(m.CosPitch()) * Mathf::Rad2Deg);
}

Quaternion AngleAxis(float angleDegrees, const Vector3& axis) {
  const Vector3 unit = Vec3::Normalized(axis);
  if (unit == Vec3::zero) return identity;
  const float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return Quaternion(std::cos(half), unit.x * s, unit.y * s, unit.z * s);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Vec3::Normalized(forward);
  if (f == Vec3::zero) return identity;
  // cross(up, forward) is right: cross(Y, Z) = X.
  Vector3 right = glm::cross(up, f);
  if (Vec3::SqrMagnitude(right) < 1e-10f) {
    // Up is zero or along forward, so it says nothing about roll: take the
    // shortest turn from +Z onto forward.
    return FromToRotation(Vec3::forward, f);
  }
  right = glm::normalize(right);
  const Vector3 trueUp = glm::cross(f, right);
  return Normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = Vec3::Normalized(from);
  const Vector3 b = Vec3::Normalized(to);
  if (a == Vec3::zero || b == Vec3::zero) return identity;
  const float d = Vec3::Dot(a, b);
  if (d < -0.999999f) return HalfTurnPerpendicularTo(a);
  // Half-way quaternion: (1 + cos, sin * axis), normalised, is the rotation by
  // the angle between a and b about cross(a, b).
  const Vector3 c = glm::cross(a, b);
  return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Inverse(const Quaternion& q) {
  const float sqr = Dot(q, q);
  if (sqr < 1e-20f) return identity;
  return glm::conjugate(q) / sqr;
}

Quaternion Normalize(const Quaternion& q) {
  const float length = std::sqrt(Dot(q, q));
  if (!(length > 1e-10f) || !std::isfinite(length)) return identity;
  return q / length;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // Blend towards whichever of b and -b is nearer, then renormalise.
  const Quaternion target = Dot(a, b) < 0.0f ? -b : b;
  return Normalize(Quaternion(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t,
                              a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return Normalize(to);
  return SlerpUnclamped(from, to, Mathf::Clamp01(maxDegreesDelta / angle));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  const Quaternion delta = glm::conjugate(Normalize(a)) * Normalize(b);
  const float sine = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  return 2.0f * std::atan2(sine, std::fabs(delta.w)) * Mathf::Rad2Deg;
}

Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

bool IsFinite(const Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace engine::Quat
