/*
 * Computes fields of view, distances, roll, collision kicks and smoothed positions from plain
 * numbers, keeping no state between calls. The lerps clamp their factor, so speeds and distances
 * beyond a range settle at its end value. Callers hold whatever must persist, such as the past
 * position and target given to SmoothApproach, and an empty optional tells them there is nothing
 * to apply.
 */
#include "vehicles/cameras/camera_follow_math.h"

#include <cmath>

#include "engine/math/mathf.h"

using engine::Vector3;
namespace Mathf = engine::Mathf;
namespace Vec3 = engine::Vec3;

namespace camera_math {

float ChaseFieldOfView(float minimumFov, float maximumFov, float speedKmh, float shakePhase) {
  return Mathf::Lerp(minimumFov, maximumFov, Mathf::Abs(speedKmh) / 150.0f) +
         5.0f * Mathf::Cos(shakePhase);
}

float ChaseDistanceFactor(float bodySpeedKmh) {
  return Mathf::Lerp(1.0f, 0.75f, bodySpeedKmh / 100.0f);
}

// Below 1 m/s both the clamp and the lerp factor grow, so the roll sets in gently; above it only
// the factor does. With maximum 15 and multiplier 1, 25 m/s gives -15 × 0.5 = -7.5 degrees.
float ChaseTiltAngle(float sidewaysSpeed, float tiltMaximum, float tiltMultiplier) {
  return Mathf::Lerp(0.0f, tiltMaximum * Mathf::Clamp(-sidewaysSpeed, -1.0f, 1.0f),
                     Mathf::Abs(sidewaysSpeed) / 50.0f) *
         tiltMultiplier;
}

std::optional<CollisionShake> ComputeCollisionShake(const Vector3& relativeVelocity,
                                                    const Vector3& normal,
                                                    const Vector3& cameraUp) {
  // A contact normal parallel to the camera's up scales the velocity to zero, so a landing on flat
  // ground does not shake the view.
  const Vector3 v = relativeVelocity * (1.0f - Mathf::Abs(Vec3::Dot(cameraUp, normal)));
  const float c = Vec3::Dot(normal, Vec3::Normalized(v));
  const float strength = Vec3::Magnitude(v) * Mathf::Abs(c);
  // Negated so that a NaN strength is rejected too.
  if (!(strength >= 5.0f)) return std::nullopt;
  CollisionShake shake;
  shake.worldKick = v;
  shake.strength = strength;
  shake.shakePhase = Mathf::Clamp(strength * 50.0f, 0.0f, 10.0f);
  shake.fovDrop = Mathf::Clamp(Vec3::Magnitude(relativeVelocity), 0.0f, 15.0f);
  return shake;
}

engine::Quaternion CollisionRotation(const Vector3& collisionVector) {
  return engine::Quat::Euler(-10.0f * collisionVector.z, -10.0f * collisionVector.y,
                             -10.0f * collisionVector.x);
}

std::optional<Vector3> SmoothApproach(const Vector3& pastPosition, const Vector3& pastTarget,
                                      const Vector3& target, float rate, float dt,
                                      bool gameTimeRuns) {
  if (!gameTimeRuns || !Mathf::IsFinite(rate) || rate == 0.0f) return std::nullopt;
  if (pastPosition == Vec3::zero || pastTarget == Vec3::zero || target == Vec3::zero)
    return std::nullopt;
  // The small term keeps the division below defined when dt is 0.
  const float t = dt * rate + 0.00001f;
  // Exponential following of a target that moves evenly during the step, with v as the steady lag.
  // On one axis with t = 1, a camera at 8 and a target going from 10 to 12 give v = 2, f = 0 and
  // result 10: still 2 behind.
  const Vector3 v = (target - pastTarget) / t;
  const Vector3 f = pastPosition - pastTarget + v;
  const Vector3 result = target - v + f * std::exp(-t);
  if (!Vec3::IsFinite(result) || result == Vec3::zero) return std::nullopt;
  return result;
}

float ReplayFieldOfView(float distance) {
  // 30 / 0 is +inf, which the clamping lerp turns into its far end.
  const float t = distance > 0.0f ? 30.0f / distance : Mathf::Infinity;
  return Mathf::Lerp(60.0f, 30.0f, t);
}

float FixedCameraFieldOfView(float distance, float maxDistance, float minimumFov,
                             float maximumFov) {
  const float from = distance > maxDistance / 10.0f ? maximumFov : 70.0f;
  // The factor reaches 1, and the view minimumFov, at two thirds of maxDistance.
  const float t = maxDistance > 0.0f ? distance * 1.5f / maxDistance : 1.0f;
  return Mathf::Lerp(from, minimumFov, t);
}

float ClampOrbitAngle(float angle, float min, float max) {
  // One turn at most is added or removed: 400 becomes 40, while 800 becomes 440 and is left to the
  // clamp.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Mathf::Clamp(angle, min, max);
}

}  // namespace camera_math
