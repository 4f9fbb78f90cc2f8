#include "engine/math/mathf.h"

#include <cmath>
#include <limits>

namespace engine::Mathf {
namespace {

// float -> int without undefined behaviour: NaN gives 0, out-of-range values
// saturate at the int limits.
int ToIntSaturating(float value) {
  if (std::isnan(value)) return 0;
  // 2^31 is exactly representable as a float; INT_MAX is not.
  constexpr float kLimit = 2147483648.0f;
  if (value >= kLimit) return std::numeric_limits<int>::max();
  if (value < -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float r = t - std::floor(t / length) * length;
  // Rounding can land exactly on `length` (e.g. a tiny negative t) or a hair
  // below zero; both wrap to 0. Adding 0 also turns -0 into +0.
  if (r >= length || r < 0.0f) r = 0.0f;
  return r + 0.0f;
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
float Abs(float value) { return std::fabs(value); }
float Min(float a, float b) { return a < b ? a : b; }
float Max(float a, float b) { return a > b ? a : b; }
float Sqrt(float value) { return std::sqrt(value); }
float Pow(float base, float exponent) { return std::pow(base, exponent); }
float Sin(float radians) { return std::sin(radians); }
float Cos(float radians) { return std::cos(radians); }
float Atan2(float y, float x) { return std::atan2(y, x); }

// nearbyint honours the current rounding mode, which is round-half-to-even
// unless someone changed it; std::round would round halves away from zero.
float Round(float value) { return std::nearbyint(value); }
int RoundToInt(float value) { return ToIntSaturating(std::nearbyint(value)); }
int FloorToInt(float value) { return ToIntSaturating(std::floor(value)); }
int CeilToInt(float value) { return ToIntSaturating(std::ceil(value)); }

bool Approximately(float a, float b) {
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
  // No time passed: nothing moves (and no division by zero below).
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  maxSpeed = Max(0.0f, maxSpeed);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Polynomial approximation of exp(-x), accurate for the spring.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the real target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

bool IsFinite(float value) { return std::isfinite(value); }

}  // namespace engine::Mathf
