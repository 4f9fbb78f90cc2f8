/*
 * Pure functions behind the touch panel: they turn button states, finger angles and stored
 * settings into values, and keep no state of their own. A caller passes in the previous value and
 * stores the result, as with the button ramp and the wheel angle. Readings flow through MapPanel
 * into vehicle inputs, while the steering method decides the layout and the switch icon.
 */
#include "vehicles/input/touch_control_rules.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace Mathf = engine::Mathf;

namespace touch_controls {

// Linear ramp clamped at both ends: at 0.5 with sensitivity 1.5 and a frame of 0.02 s, a pressed
// button moves to 0.53.
float RampButton(float input, bool pressing, float sensitivity, float gravity, float dt) {
  const float next = pressing ? input + sensitivity * dt : input - gravity * dt;
  return Mathf::Clamp01(next);
}

VehicleInputs MapPanel(const PanelReadings& r) {
  VehicleInputs out;
  out.gas = r.gas + r.gradualGas;
  out.brake = r.brake;
  out.steer = (r.right - r.left) + r.steeringWheel + r.tilt + r.joystick;
  out.handbrake = r.handbrake;
  // The lower clamp leaves the first part of the button's travel without effect: 0.4 gives 1.0,
  // 0.6 gives 1.5 and 1.0 gives 2.5.
  out.boost = Mathf::Clamp((r.nos + r.nosSteeringWheel) * 2.5f, 1.0f, 2.5f);
  return out;
}

PanelLayout LayoutFor(MobileController method, bool canUseNos) {
  PanelLayout layout;
  switch (method) {
    case MobileController::TouchScreen:
      layout.leftRightButtons = true;
      layout.nosButton = canUseNos;
      break;
    case MobileController::Gyro:
      layout.readsTilt = true;
      layout.brakeAtLeftButton = true;
      layout.nosButton = canUseNos;
      break;
    case MobileController::SteeringWheel:
      layout.steeringWheel = true;
      layout.nosSteeringWheelButton = canUseNos;
      break;
    case MobileController::Joystick:
      layout.joystick = true;
      layout.nosButton = canUseNos;
      break;
  }
  return layout;
}

MobileController NextSteeringMethod(MobileController method) {
  switch (method) {
    case MobileController::TouchScreen:
      return MobileController::SteeringWheel;
    case MobileController::SteeringWheel:
      return MobileController::Gyro;
    case MobileController::Gyro:
    case MobileController::Joystick:
      return MobileController::TouchScreen;
  }
  return MobileController::TouchScreen;
}

SwitchIcon IconFor(MobileController method) {
  if (method == MobileController::TouchScreen) return SwitchIcon::Steering;
  if (method == MobileController::SteeringWheel) return SwitchIcon::Tilt;
  return SwitchIcon::Touch;
}

std::optional<MobileController> MobileControllerFromIndex(int index) {
  // The range is tested before the cast, so no value outside the four methods can reach the
  // switches above.
  if (index < 0 || index > 3) return std::nullopt;
  return static_cast<MobileController>(index);
}

std::optional<MobileController> MobileControllerFromStored(std::string_view stored) {
  if (stored == "Tilt") return MobileController::Gyro;
  if (stored == "Touch") return MobileController::TouchScreen;
  if (stored == "Wheel") return MobileController::SteeringWheel;
  if (stored == "Joystick") return MobileController::Joystick;
  // An empty result lets the caller keep its current method instead of falling back to a default.
  return std::nullopt;
}

bool AutoAccelerationFromStored(std::string_view stored) { return stored == "True"; }

bool IsLeftHanded(int stored) { return stored >= 1; }

ControllerType ControllerTypeForDevice(bool touchScreen) {
  return touchScreen ? ControllerType::Mobile : ControllerType::Keyboard;
}

float TurnWheel(float wheelAngle, float previousAngle, float angle, bool rightOfCentre,
                float maximum) {
  // The angle from straight up has no sign, so a clockwise turn makes it grow on the right and
  // shrink on the left. Moving from 90 to 80 degrees on the left is a change of -10, which is
  // subtracted and so turns the wheel by +10.
  const float change = angle - previousAngle;
  const float next = rightOfCentre ? wheelAngle + change : wheelAngle - change;
  return Mathf::Clamp(next, -maximum, maximum);
}

float ReturnWheel(float wheelAngle, float step) {
  // Without the snap the wheel would overshoot and swing around zero: with step 5, an angle of 7
  // goes to 2 and then to 0.
  if (Mathf::Abs(wheelAngle) <= step) return 0.0f;
  return wheelAngle - Mathf::Sign(wheelAngle) * step;
}

float WheelInput(float wheelAngle, float maximum) {
  if (maximum == 0.0f) return 0.0f;
  return Mathf::Round(wheelAngle / maximum * 100.0f) / 100.0f;
}

engine::Vector2 JoystickVector(engine::Vector2 offset, float halfWidth) {
  // Written as a negated comparison so that a NaN width is rejected along with zero and negative
  // ones.
  if (!(halfWidth > 0.0f)) return {0.0f, 0.0f};
  const engine::Vector2 v = offset / halfWidth;
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // An offset of (30, 40) with half width 25 becomes (1.2, 1.6), length 2, and is cut to (0.6,
  // 0.8).
  if (length > 1.0f) return v / length;
  return v;
}

}  // namespace touch_controls
