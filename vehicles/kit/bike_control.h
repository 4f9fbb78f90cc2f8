#pragma once
// BikeControl: the shipped motorbike's nitro (on the motorbike's root,
// beside its Motorbike_Controller, which runs it every physics step).
// `powerShift` is the nitro amount, 0..100, 0 when the bike is made; the
// race's SetPlayerNitro and the nitro reward offer write it. It acts only
// while the race is `Racing`: with the boost held, a display gear above 1
// and a speed above 50, it burns 10 per second and the engine gives its
// boost torque while anything is left; otherwise it refills 2 per second
// with the normal torque, and the boost is armed again at 20 or more.
#include "engine/scene/component.h"

class BikeControl final : public engine::Component {
  ENGINE_COMPONENT(BikeControl)
 public:
  float powerShift = 0.0f;  // 0..100
  float boostTorque = 150.0f;
  float normalTorque = 120.0f;
  bool boostArmed = true;  // false from an empty tank until it holds 20 again
  bool boosting = false;   // the boost acts this step

  // One physics step of `dt` s; `racing` is the race's state. Returns the
  // engine torque factor (boost torque / normal torque while boosting, 1
  // otherwise).
  float Step(bool boostHeld, int gear, float speed, bool racing, float dt);
};
