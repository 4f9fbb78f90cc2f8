#pragma once
// What one physics step of a vehicle works with, resolved once at the start
// of the controller's step and handed to its helpers and wheels: the body,
// the four wheels (null when unset), the shared settings, and, filled just
// before the wheels run (after the gearbox, clutch, rev limiter and helpers
// of this step), the effective inputs and the vehicle state the wheels drive
// by. The wheels read the vehicle only through this record and its tuning.
#include "engine/math/vector.h"

class TorqueCurve;
class Vexa_WheelCollider;
struct Vexa_Settings;
struct VexaCarTuning;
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
  engine::Vector3 velocity{0.0f};        // body velocity at the start of the step, m/s
  engine::Vector3 up{0.0f, 1.0f, 0.0f};  // the vehicle's own axes, world space
  engine::Vector3 forward{0.0f, 0.0f, 1.0f};
  float sidewaysSpeed = 0.0f;  // m/s, the body velocity along the vehicle's right
  // Effective inputs for the wheels.
  float gas = 0.0f, brake = 0.0f, boost = 1.0f, steer = 0.0f;
  // The vehicle as the wheels see it.
  const VexaCarTuning* tuning = nullptr;
  float handbrake = 0.0f;   // raw handbrake input, 0..1
  float speed = 0.0f;       // km/h
  float steerAngle = 0.0f;  // the maximum wheel angle now, degrees
  float clutch = 0.0f;
  int direction = 1;
  bool engineRunning = false;
  const TorqueCurve* torqueCurve = nullptr;  // the current gear's; null when there is none
  bool underSteering = false, overSteering = false;
  float frontSlip = 0.0f, rearSlip = 0.0f;
};

// What a wheel's step tells its vehicle: whether traction control and the
// anti-lock brakes looked at it, and what they decided (the vehicle's
// `TCSAct` and `ABSAct` show the last wheel's decision).
struct WheelAssistReport {
  bool tcsRan = false, tcsAct = false;
  bool absRan = false, absAct = false;
};
