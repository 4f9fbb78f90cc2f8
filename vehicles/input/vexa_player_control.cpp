#include "vehicles/input/vexa_player_control.h"

#include "engine/prefs/player_prefs.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/input/touch_control_rules.h"

void Vexa_PlayerControl::OnEnable() {
  Vexa_CarControllerV3* car = GetComponent<Vexa_CarControllerV3>();
  if (!car) return;
  car->externalController = false;
  // The menu's auto-acceleration holds the gas whichever way the player
  // drives (the touch panel, or keys where the panel stays hidden).
  if (touch_controls::AutoAccelerationFromStored(
          engine::PlayerPrefs::GetString("AutoAcceleration")))
    car->permanentGas = true;
}

void Vexa_PlayerControl::OnDisable() {
  Vexa_CarControllerV3* car = GetComponent<Vexa_CarControllerV3>();
  if (!car) return;
  car->input = VehicleInput{0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  car->externalController = true;
}

Vexa_PlayerControl* Vexa_PlayerControl::EnsureOn(Vexa_CarControllerV3& car) {
  if (auto* existing = car.GetComponent<Vexa_PlayerControl>()) return existing;
  return car.gameObject()->AddComponent<Vexa_PlayerControl>();
}
