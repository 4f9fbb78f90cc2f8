#pragma once
// What the race kit's own controllers (Car_Controller, Motorbike_Controller)
// take from a driver each frame, and the interface through which the
// player's PlayerControl hands it to them. The kit's controllers implement
// KitDrivenVehicle beside their engine::Behaviour; PlayerControl finds it on
// its own object.
struct KitDriverInputs {
  float motor = 0.0f;      // 0..1
  float brake = 0.0f;      // 0..1
  float steer = 0.0f;      // -1..1, right positive
  float handbrake = 0.0f;  // 0..1; a motorbike has none and ignores it
  bool nitro = false;      // nitro in use
};

class KitDrivenVehicle {
 public:
  virtual ~KitDrivenVehicle() = default;
  virtual void ApplyDriverInputs(const KitDriverInputs& inputs) = 0;
};
