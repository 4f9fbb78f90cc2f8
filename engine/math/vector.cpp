/*
 * Computes lengths, angles, projections and interpolations of three-component float vectors,
 * giving a fixed answer where an input is too short to have a direction. Angle measures for
 * SignedAngle and Slerp, Project does the work of ProjectOnPlane, and Lerp clamps t before handing
 * over to LerpUnclamped. Nothing is stored between calls, so they can come in any order.
 */
#include "engine/math/vector.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine::Vec3 {
namespace {

// Below this squared length a vector has no usable direction.
constexpr float kDirectionSqrEpsilon = 1e-15f;

// Any unit vector perpendicular to the unit vector `v`.
Vector3 AnyPerpendicular(const Vector3& v) {
  Vector3 axis = glm::cross(v, up);
  // A `v` within about 0.001 rad of vertical leaves almost nothing of the cross product with up,
  // so right serves instead.
  if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(v, right);
  return glm::normalize(axis);
}

}  // namespace

float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }

float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

Vector3 Normalized(const Vector3& v) {
  const float m = Magnitude(v);
  // A NaN length fails this comparison too and gives zero.
  if (m > 1e-5f) return v / m;
  return zero;
}

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

float Angle(const Vector3& from, const Vector3& to) {
  const float sqrFrom = SqrMagnitude(from);
  const float sqrTo = SqrMagnitude(to);
  // This cutoff is a length of about 3e-8, far below the 1e-5 of Normalized, so very short vectors
  // still get an angle.
  if (sqrFrom < kDirectionSqrEpsilon || sqrTo < kDirectionSqrEpsilon) return 0.0f;
  const Vector3 a = from / std::sqrt(sqrFrom);
  const Vector3 b = to / std::sqrt(sqrTo);
  // atan2 of sine and cosine stays accurate near 0 and 180, where acos does not.
  return std::atan2(Magnitude(glm::cross(a, b)), Dot(a, b)) * Mathf::Rad2Deg;
}

// A triple product of exactly 0 counts as positive, because Sign(0) is +1.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // cross(forward, right) = up, so a right turn about up comes out positive.
  return Angle(from, to) * Mathf::Sign(Dot(axis, glm::cross(from, to)));
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
  const float sqr = SqrMagnitude(onNormal);
  if (sqr < kDirectionSqrEpsilon) return zero;
  // Dividing by the squared length lets onNormal have any length: (3, 4, 0) on (0, 2, 0) is 8 / 4
  // = 2 times the normal, (0, 4, 0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  return v - Project(v, planeNormal);
}

Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
  // `normal` must have unit length, as it is not normalised here: (1, -1, 0) off (0, 1, 0) gives
  // (1, 1, 0).
  return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 toTarget = target - current;
  const float sqrDistance = SqrMagnitude(toTarget);
  // A negative step moves away from the target. Its sign is tested first because squaring loses
  // it: -5 at distance 3 would pass as 25 >= 9 and snap to the target.
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  // Written as a negation so that a NaN limit also gives zero.
  if (!(maxLength > 0.0f)) return zero;
  const float sqr = SqrMagnitude(v);
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Mathf::Clamp01(t);
  const float lengthA = Magnitude(a);
  const float lengthB = Magnitude(b);
  if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);
  const Vector3 dirA = a / lengthA;
  const Vector3 dirB = b / lengthB;
  const float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
  const float angle = Angle(dirA, dirB) * Mathf::Deg2Rad;
  if (angle < 1e-4f) return Normalized(LerpUnclamped(dirA, dirB, t)) * length;
  // Rotate dirA about the axis perpendicular to both (any perpendicular axis
  // when they are opposite), by the fraction t of the angle.
  Vector3 axis = glm::cross(dirA, dirB);
  // Nearly equal directions have returned above, so a vanishing cross product here means opposite
  // ones.
  if (SqrMagnitude(axis) < 1e-12f) {
    axis = AnyPerpendicular(dirA);
  } else {
    axis = glm::normalize(axis);
  }
  const float turn = angle * t;
  // Rodrigues' rotation formula. From (2, 0, 0) to (0, 4, 0) at t = 0.5 the turn is 45 degrees and
  // the length 3, giving about (2.12, 2.12, 0).
  const Vector3 rotated = dirA * std::cos(turn) + glm::cross(axis, dirA) * std::sin(turn) +
                          axis * (Dot(axis, dirA) * (1.0f - std::cos(turn)));
  return rotated * length;
}

bool IsFinite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace engine::Vec3
