#pragma once
// One recorded physics step of a vehicle (VehicleState): the root's world
// pose, its body's velocities and the driver's four inputs. Made once and
// never changed; lists may share records. Plain floats, 68 bytes, so a
// 5-minute race of 8 cars (15,000 steps each) takes about 8 MB.
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

struct VehicleState {
  engine::Vector3 Position{0.0f};
  engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector3 Velocity{0.0f};
  engine::Vector3 AngularVelocity{0.0f};
  float Throttle = 0.0f;
  float Brake = 0.0f;
  float Handbrake = 0.0f;
  float Steer = 0.0f;
};

inline constexpr int kVehicleStateFloats = 17;
static_assert(sizeof(VehicleState) == kVehicleStateFloats * sizeof(float),
              "VehicleState is 17 packed floats (the file format writes them so)");
