#pragma once
// Vexa_PlayerControl: the race's handle on the player's own driving of a
// Vexa_CarControllerV3 vehicle (its RacerControl of role Player). The player
// drives through the vehicle's keyboard branch or the touch panel, both of
// which write only while the vehicle's `externalController` is false; this
// component owns that flag for the player's side:
//   enabled   the player drives (`externalController` false); with the
//             stored "AutoAcceleration" = "True" the gas is held
//             (`permanentGas`), on a touch screen or a keyboard alike;
//   disabled  the player's controls let go (gas, brake, steer, handbrake 0,
//             boost 1) and stop writing (`externalController` true), so the
//             computer driver the race hands the vehicle to, or the race's
//             own finish stop, has it alone.
// The player's scene manager puts one on each vehicle that announces itself
// as the player's, so the race can switch between the player and the
// computer driver (knock-out, finish, time-trial auto drive).
#include "engine/scene/behaviour.h"
#include "race/core/racer_control.h"

class Vexa_CarControllerV3;

class Vexa_PlayerControl final : public engine::Behaviour, public RacerControl {
  ENGINE_COMPONENT(Vexa_PlayerControl)
 public:
  RacerControlRole controlRole() const override { return RacerControlRole::Player; }
  void SetControlEnabled(bool value) override { SetEnabled(value); }
  bool controlEnabled() const override { return enabled(); }

  void OnEnable() override;
  void OnDisable() override;

  // The control of `car`, added when it has none.
  static Vexa_PlayerControl* EnsureOn(Vexa_CarControllerV3& car);
};
