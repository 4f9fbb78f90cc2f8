#pragma once
// The per-wheel drive, brake and friction laws as plain functions: torque
// split by layout, traction control, the speed limit, anti-lock, stability
// braking and the drift preset's friction values. Torques in N·m, slips as
// the physics wheel reports them, speeds in km/h.
#include <optional>

#include "engine/physics/wheel_collider.h"
#include "vehicles/car/vexa_types.h"

// Front and rear are the controller's four named wheels, ExtraRear its extra
// rear axles; Free is any other wheel under the car: never driven or
// steered, braked like a rear wheel.
enum class Axle { Front, Rear, ExtraRear, Free };

// Share of engineTorque a wheel receives; nothing when the layout does not
// drive it (it keeps its previous motor torque).
std::optional<float> DriveShare(WheelType layout, Axle axle, float biasedWheelTorque,
                                bool applyEngineTorqueToExtraRearWheelColliders);

// Traction control: does nothing under 100 rpm; above it a forward slip over
// `startSlipValue` cuts the torque by slip × T × strength (at most
// engineTorque), a smaller (negative) slip trims it likewise.
float TractionControl(float torque, float rpm, float forwardSlip, float startSlipValue,
                      float TCSStrength, float engineTorque, bool& TCSAct);

struct MotorInputs {
  bool engineRunning = true;
  float speed = 0.0f;
  float maxspeed = 220.0f;
  float clutchInput = 0.0f;
  float effectiveBoost = 1.0f;
  float effectiveGas = 0.0f;
  float curveValue = 1.0f;  // torque curve of the current gear at wheel speed × direction
  int direction = 1;
};
// Motor torque put on the wheel; exactly 0 above maxspeed or with the engine off.
float WheelMotorTorque(float torque, const MotorInputs& in);

// Brake torque from the pedals and handbrake; nothing when the wheel keeps
// its previous brake torque (front wheels under the handbrake).
std::optional<float> PedalBrakeTorque(Axle axle, float brakeTorque, float effectiveBrake,
                                      float handbrakeInput);
// Anti-lock: releases the brake (0) when |slip| × clamp01(B) reaches the threshold.
float AntiLock(float brake, float forwardSlip, float ABSThreshold, bool& ABSAct);

enum class WheelCorner { FrontLeft, FrontRight, RearLeft, RearRight, Other };
// Stability braking of one wheel, or nothing when ESP leaves it alone.
std::optional<float> StabilityBrake(WheelCorner corner, bool underSteering, bool overSteering,
                                    float frontSlip, float rearSlip, float brakeTorque,
                                    float ESPStrength);

// Drift preset: friction curve values shaped by how much the car slides.
// s = sideways body speed (m/s)² / 10 + 0.5 × forward slip².
struct DriftStiffnessBounds {
  float minForwardStiffness = 0.75f, maxForwardStiffness = 1.0f;
  float minSidewaysStiffness = 0.75f, maxSidewaysStiffness = 1.0f;
};
void ApplyDriftFriction(bool front, float sidewaysBodySpeed, float forwardSlip,
                        const DriftStiffnessBounds& bounds, engine::WheelFrictionCurve& forward,
                        engine::WheelFrictionCurve& sideways);
