#pragma once
// Handing a vehicle to the computer driver: the headless race command lets
// it drive the player's car for the whole race, and a finished player's car
// can be driven on past the line (pass radius 10 m, stopping at the end of
// the route). Works on any Vexa_CarControllerV3 vehicle; call it on the
// vehicle's root object, before or during the race.
#include "vehicles/ai/vexa_ai_car_controller.h"

namespace engine {
class GameObject;
}

struct ComputerDriverOptions {
  int nextWaypointPassRadius = 40;  // m
  // A vehicle tagged "Player" laps like an opponent instead of stopping at
  // the end of the route.
  bool keepLapping = true;
};

// Adds a Vexa_AICarController to `vehicle`, or reuses (and enables) the one
// it has, and applies the options. Null, with an error log, when the object
// carries no Vexa_CarControllerV3.
Vexa_AICarController* HandToComputerDriver(engine::GameObject& vehicle,
                                           const ComputerDriverOptions& options = {});

// The finished player's car: pass radius 10, stops at the end of the route.
Vexa_AICarController* DriveOnPastTheLine(engine::GameObject& vehicle);
