#pragma once
// Scalar helpers with the game's semantics: every Lerp clamps t to 0..1,
// Clamp with crossed bounds returns the lower bound for values below it and
// the upper bound otherwise, Sign(0) is +1, Round rounds half to even.
namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = __builtin_huge_valf();

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Interpolates through the shorter way round, in degrees.
float LerpAngle(float a, float b, float t);
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Wraps t into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Shortest signed difference target - current, in -180..180.
float DeltaAngle(float current, float target);
float Sign(float value);  // +1 for value >= 0, -1 otherwise
float Abs(float value);
float Min(float a, float b);
float Max(float a, float b);
float Sqrt(float value);
float Pow(float base, float exponent);
float Sin(float radians);
float Cos(float radians);
float Atan2(float y, float x);
// Round half to even (banker's rounding), as the game's texts expect.
float Round(float value);
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);
bool Approximately(float a, float b);
float SmoothStep(float from, float to, float t);
// Critically damped spring towards target; velocity is carried by the caller.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
bool IsFinite(float value);

}  // namespace engine::Mathf
