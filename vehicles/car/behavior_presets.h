#pragma once
// The behaviour presets of the shared settings: how each one reshapes a
// vehicle's tuning when the vehicle is created, and its wheels' friction
// curves and force point when the wheels start. Custom changes nothing.
#include "engine/physics/wheel_collider.h"
#include "vehicles/car/car_tuning.h"

// Helpers, anti-roll, steering and shift delay of the preset; `angularDrag`
// is the body's (the Drift preset keeps it within 0.5..1).
void ApplyVehiclePreset(BehaviorType preset, VexaCarTuning& tuning, float& angularDrag);

// Friction curve shapes (stiffness kept) and the force application point
// kept within the preset's range.
void ApplyWheelPreset(BehaviorType preset, engine::WheelFrictionCurve& forward,
                      engine::WheelFrictionCurve& sideways, float& forceAppPointDistance);
