#pragma once
// The race-kit controllers' plain rules, apart from the components: the
// display gearbox, the rounded speed read-out, the speed-dependent steer
// angle and the nitro tank. Speeds are in the vehicle's speed unit.
#include <vector>

#include "vehicles/kit/kit_tuning.h"

namespace kit_rules {

// Shift points of the display gearbox: topSpeed × i / n for i = 0 .. n − 1,
// the last replaced by topSpeed + 60 (a gear that is never left upwards).
// At least one entry.
std::vector<float> GearSpeeds(float topSpeed, int numberOfGears);

// The display gear after this frame: up one when the speed reaches the
// current gear's shift point and the wheel turns forward, but never past
// the last gear; down one below the previous gear's shift point. The
// result always indexes `gearSpeeds` (the start value 1 of a one-gear
// vehicle is clamped to 0).
int NextDisplayGear(int currentGear, float currentSpeed, bool wheelTurnsForward,
                    const std::vector<float>& gearSpeeds);

// |speed m/s × unit factor| rounded to the nearest whole number, halves to
// the even one.
float RoundedSpeed(float speedMs, SpeedUnit unit);

// lerp(maxSteerAngle, maxSteerAngle / 2, currentSpeed / (divisor × topSpeed)),
// clamped: the car uses divisor 2, the motorbike 3.
float SteerAngle(float maxSteerAngle, float currentSpeed, float topSpeed, float divisor);

// The nitro tank (0..1) over one physics step of `dt` seconds. It burns
// while nitro is requested, the tank is not empty and the throttle is on;
// it refills only while nitro is not requested (a driver holding the nitro
// on an empty tank gets nothing back). Returns whether nitro acts.
bool StepNitro(float& capacity, bool usingNitro, float motorInput, float dt, float depletionRate,
               float regenerationRate);

}  // namespace kit_rules
