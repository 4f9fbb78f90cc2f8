/*
 * Advances the fuel and heat gauges by one step, both scaled by the current rpm.
 */
#include "vehicles/car/car_fuel_heat.h"

#include "engine/math/mathf.h"
#include "vehicles/car/vexa_car_controller.h"

void StepFuel(Vexa_CarControllerV3& car, float dt) {
  car.fuelTank -= car.engineRPM / 10000.0f * car.tuning().fuelConsumptionRate * dt;
  car.fuelTank = engine::Mathf::Clamp(car.fuelTank, 0.0f, car.tuning().fuelTankCapacity);
}

void StepEngineHeat(Vexa_CarControllerV3& car, float dt) {
  car.engineHeat += car.engineRPM / 10000.0f * car.tuning().engineHeatRate * dt;
  // Above the threshold this adds to the constant cooling below, 1.1 × `engineCoolRate` in all,
  // and the test sees the heat just added.
  if (car.engineHeat > car.tuning().engineCoolingWaterThreshold)
    car.engineHeat -= car.tuning().engineCoolRate * dt;
  car.engineHeat -= car.tuning().engineCoolRate / 10.0f * dt;
  car.engineHeat = engine::Mathf::Clamp(car.engineHeat, 15.0f, 120.0f);
}
