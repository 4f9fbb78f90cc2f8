#pragma once
// PlayerControl: the player's driver of a race-kit vehicle (Car_Controller,
// Motorbike_Controller, which implement KitDrivenVehicle on the same
// object). Each frame it reads the race kit's InputManager and hands the
// vehicle motor, brake, steer, handbrake and nitro, with no throttle while
// braking; it also pauses the race and respawns the vehicle.
//
// Sources by `inputType`: Mobile the touch buttons; Desktop the keyboard or
// the game controller (whichever the input manager has chosen); Automatic
// the touch buttons on a device with a touch screen, else as Desktop.
//   keyboard: pause key → pause; respawn key pressed → respawn (once);
//   controller: Start → pause; respawn button → respawn every frame held.
// At start, without an InputManager it logs an error and switches itself
// off. "AutoAcceleration" = "True" (exactly) gives full throttle always.
// Switched off (the race hands the vehicle to the computer, or stops it) it
// sends nothing.
#include "engine/scene/behaviour.h"
#include "race/core/racer_control.h"
#include "vehicles/input/kit_driver_inputs.h"
#include "vehicles/input/kit_input_rules.h"

class KitDrivenVehicle;

class PlayerControl final : public engine::Behaviour, public RacerControl {
  ENGINE_COMPONENT(PlayerControl)
 public:
  PlayerInputType inputType = PlayerInputType::Automatic;
  // The vehicle's controller (the component implementing KitDrivenVehicle),
  // found on this object when created.
  engine::Ref<engine::Component> kitVehicle;
  MobileSteerType mobileSteerType = MobileSteerType::TouchSteer;
  bool autoAcceleration = false;
  // What was sent this frame.
  KitDriverInputs lastSent;

  // Puts the vehicle back at its last passed path node with 3 s of ignored
  // collisions (the race manager's respawn); nothing without a race.
  void Respawn();

  RacerControlRole controlRole() const override { return RacerControlRole::Player; }
  void SetControlEnabled(bool value) override { SetEnabled(value); }
  bool controlEnabled() const override { return enabled(); }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  KitDriverInputs ReadTouch() const;
  KitDriverInputs ReadDesktop();
  KitDrivenVehicle* Vehicle() const;
};
