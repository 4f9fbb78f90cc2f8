#pragma once
// The driver's five controls of a vehicle, as one record. Whoever drives
// writes it: the computer driver in the input phase of each physics step
// (EarlyFixedUpdate), the player's keyboard branch there too, the touch
// panel once a frame; the vehicle reads it in the next phase of the step
// (FixedUpdate), so who was added first does not matter.
//
// Raw values: only the vehicle's effective inputs clamp them (the keyboard
// writes the raw vertical axis, -1..1, into `gasInput`; the touch panel's
// gas and steer are sums of several controls).
struct VehicleInput {
  float gasInput = 0.0f;        // 0..1
  float brakeInput = 0.0f;      // 0..1
  float steerInput = 0.0f;      // -1..1, right positive
  float handbrakeInput = 0.0f;  // 0..1
  float boostInput = 1.0f;      // 1 no boost .. 2.5 full boost; never 0

  bool operator==(const VehicleInput&) const = default;
};
