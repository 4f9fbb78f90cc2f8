#pragma once
// The body helpers of the vehicle controller, each one physics step:
// anti-roll bars, drift values, the steering helper (yaw towards where the
// wheels point, velocity turned with the heading), the traction helper
// (front grip eased while the car slides against the steering), the
// stability check feeding the wheels' ESP braking, and the drift preset's
// yaw push.
#include "engine/math/vector.h"
#include "vehicles/car/car_step.h"

class Vexa_CarControllerV3;

void ApplyAntiRollBars(const Vexa_CarControllerV3& car, const CarStep& step);
// driftingNow: the rear-right tyre slides sideways by more than 0.25;
// driftAngle: 0.75 × that slip above 10 km/h, else 0.
void UpdateDriftValues(Vexa_CarControllerV3& car, const CarStep& step);
void ApplySteeringHelper(Vexa_CarControllerV3& car, const CarStep& step);
void ApplyTractionHelper(Vexa_CarControllerV3& car, const CarStep& step);
// frontSlip, rearSlip: summed sideways slip per axle; under/oversteer when
// either reaches ESPThreshold.
void CheckStability(Vexa_CarControllerV3& car, const CarStep& step);
void ApplyDriftYaw(const Vexa_CarControllerV3& car, const CarStep& step);

// Suspension travel of a grounded wheel: 0 fully compressed, 1 fully
// extended, from the contact point's height in the wheel's own space.
float SuspensionTravel(float contactLocalY, float centerY, float radius, float suspensionDistance);

// Quat::AngleAxis(degrees, Vec3::up), bit for bit: the steering helper turns
// about the vertical three times a step.
engine::Quaternion YawTurn(float degrees);
