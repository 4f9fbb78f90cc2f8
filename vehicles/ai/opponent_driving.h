#pragma once
// The driving law of OpponentControl, the computer driver of the race kit's
// car and motorbike, on plain numbers. Speeds are in the vehicle's own speed
// unit (its `currentSpeed` and `topSpeed`), angles in degrees.
//
// Each physics step the driver aims at the racer's progress target (which
// runs ahead of the vehicle along the route), shifted sideways by a slow
// wander or by the overtaking offset:
//   caution   = inverse-lerp(0, cautionAngle, max(spin, approach)), where
//               approach is the angle between the target's heading and the
//               vehicle's, and spin the body's angular speed × cautionAmount;
//   required  = lerp(topSpeed, topSpeed × cautionSpeed, caution);
//   throttle  = clamp((required − current) × sensitivity, −1, 1)
//               × ((1 − wander) + noise × wander), with the brake
//               sensitivity when going too fast, else the acceleration one;
//   steer     = clamp(targetAngle × steerSensitivity, −1, 1) × sign(current)
//               with sign(0) = +1, so a driver at rest still steers.
// The vehicle gets motor = clamp(throttle, 0, 1), brake = max(0, −throttle);
// while backing out of a stuck position motor 0, brake 1 and the steer
// negated; the steer sent is that steer + 2 × the avoidance steer.
#include "race/core/race_types.h"

// The driver's tuning: the difficulty sets the first four, the rest is
// scene data.
struct OpponentTuning {
  float accelerationSensitivity = 1.0f;  // throttle gain below the required speed
  float brakeSensitivity = 1.0f;         // above it
  float accelerationWander = 0.1f;       // share of the throttle left to noise
  float nitroProbability = 0.5f;         // chance to take a nitro trigger, 0..1
  float accelerationFluctationRate = 0.5f;
  float steerSensitivity = 0.01f;  // steer per degree of target angle
  float avoidanceSensitivity = 0.1f;
  float maxWanderDistance = 3.0f;  // m either side of the target
  float wanderRate = 0.1f;
  float cautionSpeed = 0.3f;   // share of the top speed at full caution
  float cautionAngle = 45.0f;  // degrees for full caution
  float cautionAmount = 30.0f;
  float overtakeStrength = 1.5f;  // m of sideways offset while overtaking
  float maxOvertakeTime = 5.0f;   // s
};

// SetDifficulty: `Custom` leaves the tuning alone; the others set the
// sensitivities and draw the wander and nitro chance with `range(lo, hi)`
// (uniform, both ends included):
//   Easy    0.5, 0.5, wander 0.5..0.75,  nitro 0..0.25
//   Meduim  0.8, 0.8, wander 0.1..0.25,  nitro 0.25..0.75
//   Hard    1,   1,   wander 0,          nitro 0.5..1
template <class Range>
void ApplyOpponentDifficulty(AiDifficulty d, OpponentTuning& t, Range&& range) {
  switch (d) {
    case AiDifficulty::Easy:
      t.accelerationSensitivity = t.brakeSensitivity = 0.5f;
      t.accelerationWander = range(0.5f, 0.75f);
      t.nitroProbability = range(0.0f, 0.25f);
      break;
    case AiDifficulty::Meduim:
      t.accelerationSensitivity = t.brakeSensitivity = 0.8f;
      t.accelerationWander = range(0.1f, 0.25f);
      t.nitroProbability = range(0.25f, 0.75f);
      break;
    case AiDifficulty::Hard:
      t.accelerationSensitivity = t.brakeSensitivity = 1.0f;
      t.accelerationWander = 0.0f;
      t.nitroProbability = range(0.5f, 1.0f);
      break;
    case AiDifficulty::Custom:
      break;
  }
}

// 0 (no caution) .. 1 (full) from the approach angle to the target's heading
// and the body's angular speed (rad/s).
float OpponentCaution(const OpponentTuning& t, float approachingAngle, float angularSpeed);
float OpponentRequiredSpeed(const OpponentTuning& t, float topSpeed, float caution);
// `noise` is the fluctuation noise, 0..1.
float OpponentThrottle(const OpponentTuning& t, float requiredSpeed, float currentSpeed,
                       float noise);
float OpponentSteer(const OpponentTuning& t, float targetAngle, float currentSpeed);

struct OpponentFeed {
  float motor = 0.0f;
  float brake = 0.0f;
  float steer = 0.0f;
};
OpponentFeed FeedOpponent(float throttle, float steer, float avoidanceSteer, bool reversing);

// The stuck watch, once a frame while the racer races: at or below
// `kStuckSpeed` the timer grows; from 3 s on, with something in front and
// not already backing out, the driver backs out for 3 s; at `respawnTime`
// the timer clears and the race puts the racer back on the track.
struct OpponentStuck {
  static constexpr float kStuckSpeed = 3.0f;      // speed unit
  static constexpr float kReverseAfter = 3.0f;    // s
  static constexpr float kReverseSeconds = 3.0f;  // s

  float stuckTimer = 0.0f;
  float reverseTimer = 0.0f;  // s left of backing out
  bool reverse = false;

  enum class Action { None, Respawn };
  Action Update(float dt, float currentSpeed, bool somethingFront, float respawnTime);
};
