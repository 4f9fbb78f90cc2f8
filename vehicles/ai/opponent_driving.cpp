/*
 * Turns angles and speeds into pedals and steer: caution lowers the required speed, that sets a
 * signed throttle, and the feed splits it into gas and brake. Only the stuck watch keeps state
 * between calls.
 */
#include "vehicles/ai/opponent_driving.h"

#include <algorithm>

#include "engine/math/mathf.h"

using engine::Mathf::Clamp;
using engine::Mathf::InverseLerp;
using engine::Mathf::Lerp;
using engine::Mathf::Sign;

float OpponentCaution(const OpponentTuning& t, float approachingAngle, float angularSpeed) {
  // With the default tuning, 1.5 rad/s × 30 gives 45, full caution even when the approach angle is
  // 0.
  const float spinning = angularSpeed * t.cautionAmount;
  return InverseLerp(0.0f, t.cautionAngle, std::max(spinning, approachingAngle));
}

float OpponentRequiredSpeed(const OpponentTuning& t, float topSpeed, float caution) {
  return Lerp(topSpeed, topSpeed * t.cautionSpeed, caution);
}

float OpponentThrottle(const OpponentTuning& t, float requiredSpeed, float currentSpeed,
                       float noise) {
  const float sensitivity =
      requiredSpeed < currentSpeed ? t.brakeSensitivity : t.accelerationSensitivity;
  // The noise factor comes after the clamp, so it weakens braking as well as gas: wander 0.1 and
  // noise 0.5 scale either by 0.95.
  return Clamp((requiredSpeed - currentSpeed) * sensitivity, -1.0f, 1.0f) *
         ((1.0f - t.accelerationWander) + noise * t.accelerationWander);
}

float OpponentSteer(const OpponentTuning& t, float targetAngle, float currentSpeed) {
  return Clamp(targetAngle * t.steerSensitivity, -1.0f, 1.0f) * Sign(currentSpeed);
}

OpponentFeed FeedOpponent(float throttle, float steer, float avoidanceSteer, bool reversing) {
  OpponentFeed f;
  if (reversing) {
    f.motor = 0.0f;
    f.brake = 1.0f;
    steer = -steer;
  } else {
    f.motor = Clamp(throttle, 0.0f, 1.0f);
    f.brake = std::max(0.0f, -throttle);
  }
  // Added after the negation, so avoidance keeps its sign while backing out.
  f.steer = steer + 2.0f * avoidanceSteer;
  return f;
}

OpponentStuck::Action OpponentStuck::Update(float dt, float currentSpeed, bool somethingFront,
                                            float respawnTime) {
  // Runs before the stuck check: a car still slow and blocked when its 3 s end starts backing out
  // again in the same call.
  if (reverse) {
    reverseTimer += dt;
    if (reverseTimer >= kReverseSeconds) {
      reverse = false;
      reverseTimer = 0.0f;
    }
  }
  if (currentSpeed <= kStuckSpeed) {
    stuckTimer += dt;
    if (stuckTimer >= kReverseAfter && !reverse && somethingFront) {
      reverse = true;
      reverseTimer = 0.0f;
    }
  } else {
    stuckTimer = 0.0f;
  }
  if (stuckTimer >= respawnTime) {
    stuckTimer = 0.0f;
    return Action::Respawn;
  }
  return Action::None;
}
