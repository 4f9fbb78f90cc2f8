#pragma once
// What one physics step of a vehicle works with, resolved once at the start
// of the controller's step and handed to its helpers and wheels: the body,
// the four wheels (null when unset), the shared settings, and the effective
// inputs as they stand when the wheels run (after the gearbox, clutch and
// rev limiter of this step).
#include "engine/math/vector.h"

class Vexa_WheelCollider;
struct Vexa_Settings;
namespace engine {
class Rigidbody;
}

struct CarStep {
  engine::Rigidbody* body = nullptr;
  Vexa_WheelCollider* frontLeft = nullptr;
  Vexa_WheelCollider* frontRight = nullptr;
  Vexa_WheelCollider* rearLeft = nullptr;
  Vexa_WheelCollider* rearRight = nullptr;
  const Vexa_Settings* settings = nullptr;
  float dt = 0.02f;
  engine::Vector3 velocity{0.0f};  // body velocity at the start of the step, m/s
  engine::Vector3 up{0.0f, 1.0f, 0.0f};  // the vehicle's own axes, world space
  engine::Vector3 forward{0.0f, 0.0f, 1.0f};
  // Effective inputs for the wheels.
  float gas = 0.0f, brake = 0.0f, boost = 1.0f, steer = 0.0f;
};
