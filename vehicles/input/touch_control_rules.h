#pragma once
// The touch panel's rules for the game's own vehicles, apart from the
// widgets so they can be checked on their own: button ramps, what each
// steering method shows, how the readings become the vehicle's inputs, the
// steering-method switch and the stored settings.
#include <optional>
#include <string_view>

#include "engine/math/vector.h"
#include "vehicles/car/vexa_types.h"

namespace touch_controls {

// A touch button's value, 0..1: rises by `sensitivity` per second while
// pressed, falls by `gravity` per second when released.
float RampButton(float input, bool pressing, float sensitivity, float gravity, float dt);

// What the panel reads in one frame. Missing buttons read 0.
struct PanelReadings {
  float gas = 0.0f, gradualGas = 0.0f, brake = 0.0f, left = 0.0f, right = 0.0f, handbrake = 0.0f;
  float nos = 0.0f, nosSteeringWheel = 0.0f;
  float steeringWheel = 0.0f;  // -1..1
  float tilt = 0.0f;           // already scaled by the gyro sensitivity; 0 outside Gyro
  float joystick = 0.0f;       // the joystick's horizontal, -1..1
};

// What the panel writes into the vehicle. Gas and steer are sums, left
// unclamped: the vehicle clamps its effective gas and the wheels their steer
// angle. Boost is 1 (none) .. 2.5 (full), never below 1.
struct VehicleInputs {
  float gas = 0.0f, brake = 0.0f, steer = 0.0f, handbrake = 0.0f, boost = 1.0f;
};
VehicleInputs MapPanel(const PanelReadings& readings);

// Which controls a steering method shows.
struct PanelLayout {
  bool steeringWheel = false;
  bool joystick = false;
  bool leftRightButtons = false;
  bool nosButton = false;               // the plain NOS button
  bool nosSteeringWheelButton = false;  // the NOS button beside the wheel
  bool brakeAtLeftButton = false;       // Gyro: the brake takes the left button's place
  bool readsTilt = false;
};
// The NOS buttons appear only for a vehicle that has nitrous.
PanelLayout LayoutFor(MobileController method, bool canUseNos);

// The in-race switch: TouchScreen → SteeringWheel → Gyro → TouchScreen;
// Joystick → TouchScreen.
MobileController NextSteeringMethod(MobileController method);

// The switch button's icon shows the method the next press selects.
enum class SwitchIcon { Steering, Tilt, Touch };
SwitchIcon IconFor(MobileController method);

// The panel's method buttons: 0..3; anything else nothing.
std::optional<MobileController> MobileControllerFromIndex(int index);

// The stored "MobileControlType": "Tilt" is the tilt steering, "Touch" the
// buttons, "Wheel" the on-screen wheel, "Joystick" the joystick (the menu's
// settings screen offers all four); any other text (exact case) gives
// nothing.
std::optional<MobileController> MobileControllerFromStored(std::string_view stored);
// The stored "AutoAcceleration": only exactly "True" is on.
bool AutoAccelerationFromStored(std::string_view stored);
// The stored "LEFT_HANDED": 1 or more mirrors the panel.
bool IsLeftHanded(int stored);

// The touch panel drives only on a device with a touch screen; elsewhere the
// vehicle's keyboard branch (keys and game controllers) drives.
ControllerType ControllerTypeForDevice(bool touchScreen);

// The on-screen steering wheel, in degrees.
// The wheel angle after the finger moved from `previousAngle` to `angle`
// (each the unsigned angle 0..180 between up and the finger's offset from
// the centre), on the right (`rightOfCentre`) or left of the centre; clamped
// to ±maximum.
float TurnWheel(float wheelAngle, float previousAngle, float angle, bool rightOfCentre,
                float maximum);
// Released: back towards 0 by `step` degrees (one frame), snapping to 0.
float ReturnWheel(float wheelAngle, float step);
// The wheel's input: angle / maximum rounded to two decimals (half to even).
float WheelInput(float wheelAngle, float maximum);

// The joystick: the finger's offset from the centre over half the
// background's width, or its unit direction when outside the background.
engine::Vector2 JoystickVector(engine::Vector2 offset, float halfWidth);

}  // namespace touch_controls
