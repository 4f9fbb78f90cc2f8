#pragma once
// Vectors of the game world: Y up, Z forward, X right (left-handed, as the
// game's geometry is written). Positions in metres, all values float.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Vec3 {
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 left{-1.0f, 0.0f, 0.0f};

float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
// Unit vector, or zero for a vector shorter than 1e-5.
Vector3 Normalized(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
// Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle in degrees, -180..180, positive when turning from `from` to `to` is
// clockwise seen from the tip of `axis` looking down (right turn about up).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Reflect(const Vector3& direction, const Vector3& normal);
// Clamped to t in 0..1.
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
// Spherical interpolation of directions (magnitudes interpolate linearly).
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
bool IsFinite(const Vector3& v);
}  // namespace Vec3

}  // namespace engine
