#include "vehicles/input/vexa_player_control.h"

#include "vehicles/car/vexa_car_controller.h"

void Vexa_PlayerControl::OnEnable() {
  if (Vexa_CarControllerV3* car = GetComponent<Vexa_CarControllerV3>())
    car->externalController = false;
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
