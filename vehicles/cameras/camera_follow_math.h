#pragma once
// The plain arithmetic of the race cameras, apart from the components so it
// can be checked on its own. Angles in degrees, speeds in km/h unless noted,
// times in seconds.
#include <optional>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace camera_math {

// The chase camera's field of view at a speed: lerp(minimum, maximum,
// |speed| / 150) + 5 × cos(shakePhase) (the phase is the collision shake's
// `index`, in radians; 0 at rest gives +5).
float ChaseFieldOfView(float minimumFov, float maximumFov, float speedKmh, float shakePhase);

// How close the chase camera sits: 1 at rest down to 0.75 at 100 km/h and
// above (lerp(1, 0.75, speed / 100)).
float ChaseDistanceFactor(float bodySpeedKmh);

// The chase camera's roll with the sideways speed (m/s, vehicle axes):
// lerp(0, tiltMaximum × clamp(−sideways, −1, 1), |sideways| / 50) × multiplier.
float ChaseTiltAngle(float sidewaysSpeed, float tiltMaximum, float tiltMultiplier);

// What a collision does to the chase camera. `relativeVelocity` is the
// collision's (m/s), `normal` its first contact's, `cameraUp` the camera's
// up. Nothing when the speed along the normal is below 5 m/s.
struct CollisionShake {
  engine::Vector3 worldKick{0.0f};  // v: the velocity that shakes, world axes
  float strength = 0.0f;            // |v| × |c|
  float shakePhase = 0.0f;          // the new `index`, 0..10
  float fovDrop = 0.0f;             // clamp(|relative velocity|, 0, 15)
};
std::optional<CollisionShake> ComputeCollisionShake(const engine::Vector3& relativeVelocity,
                                                    const engine::Vector3& normal,
                                                    const engine::Vector3& cameraUp);
// The pivot's offset rotation for a kick in camera axes already divided by 30:
// the angles (−10 × z, −10 × y, −10 × x).
engine::Quaternion CollisionRotation(const engine::Vector3& collisionVector);

// The top camera's glide: from the last rig position P and last target Q
// towards the target T at `rate`, over `dt`. Nothing (keep the rig where it
// is) when game time stands still, the rate is zero or not finite, any of
// the three points is the zero vector, or the result is zero or not finite.
std::optional<engine::Vector3> SmoothApproach(const engine::Vector3& pastPosition,
                                              const engine::Vector3& pastTarget,
                                              const engine::Vector3& target, float rate, float dt,
                                              bool gameTimeRuns);

// The replay camera's field of view towards which it moves at a distance (m)
// from the target: lerp(60, 30, 30 / distance); 30 at distance 0.
float ReplayFieldOfView(float distance);

// The fixed camera's wanted field of view: lerp(F, minimumFov, distance ×
// 1.5 / maxDistance) with F = maximumFov beyond a tenth of maxDistance, else 70.
float FixedCameraFieldOfView(float distance, float maxDistance, float minimumFov, float maximumFov);

// An angle brought into −360..360 and then clamped to min..max.
float ClampOrbitAngle(float angle, float min, float max);

}  // namespace camera_math
