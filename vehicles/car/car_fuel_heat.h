#pragma once
// Fuel use and engine heat, each physics step when enabled on the car.
// Fuel: `fuelTank` falls by rpm / 10000 × `fuelConsumptionRate` per second,
// kept within 0..`fuelTankCapacity` (an empty tank stops the engine, see
// the controller's effective fuel). Heat: rises by rpm / 10000 ×
// `engineHeatRate` per second, falls by `engineCoolRate` per second above
// `engineCoolingWaterThreshold` and always by a tenth of it; kept 15..120.
class Vexa_CarControllerV3;

void StepFuel(Vexa_CarControllerV3& car, float dt);
void StepEngineHeat(Vexa_CarControllerV3& car, float dt);
