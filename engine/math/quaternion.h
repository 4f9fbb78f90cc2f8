#pragma once
// Rotations. Euler angles are in degrees and applied roll (about Z), then
// pitch (about X), then yaw (about Y); read back each in 0..360. Yaw is the
// heading about the vertical axis, positive turning forward towards right.
#include "engine/math/vector.h"

namespace engine::Quat {

inline const Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};  // glm order: w, x, y, z

Quaternion Euler(float pitchX, float yawY, float rollZ);
Quaternion Euler(const Vector3& eulerDegrees);
// Euler angles in degrees, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// EulerAngles(q).y alone, bit for bit (the same sums): a heading read without
// the pitch and roll.
float EulerYaw(const Quaternion& q);
Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as it
// can be; identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);
// Clamped to t in 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
// Angle in degrees between two rotations, 0..180.
float Angle(const Quaternion& a, const Quaternion& b);
Vector3 Rotate(const Quaternion& q, const Vector3& v);
bool IsFinite(const Quaternion& q);

}  // namespace engine::Quat
