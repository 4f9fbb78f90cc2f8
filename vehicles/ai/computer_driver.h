#pragma once
// Handing a vehicle to the computer driver: the headless race command lets
// it drive the player's car for the whole race, and a finished player's car
// can be driven on past the line (pass radius 10 m, stopping at the end of
// the route). Works on any Vexa_CarControllerV3 vehicle; call it on the
// vehicle's root object, before or during the race.
#include "vehicles/ai/opponent_control.h"
#include "vehicles/ai/vexa_ai_car_controller.h"

namespace engine {
class GameObject;
}

struct ComputerDriverOptions {
  int nextWaypointPassRadius = 40;  // m
  // A vehicle tagged "Player" laps like an opponent instead of stopping at
  // the end of the route.
  bool keepLapping = true;
  // A driver added to a car in the middle of the route (a knocked-out
  // player's) starts at the waypoint ahead of the car (WaypointAhead) rather
  // than at the route's first one. A driver the car already has keeps its
  // place.
  bool startAtWaypointAhead = false;
};

// Adds a Vexa_AICarController to `vehicle`, or reuses (and enables) the one
// it has, and applies the options. Null, with an error log, when the object
// carries no Vexa_CarControllerV3.
Vexa_AICarController* HandToComputerDriver(engine::GameObject& vehicle,
                                           const ComputerDriverOptions& options = {});

// The finished player's car: pass radius 10, stops at the end of the route.
Vexa_AICarController* DriveOnPastTheLine(engine::GameObject& vehicle);

// The race's driver of a race-kit vehicle (Car_Controller or
// Motorbike_Controller): the OpponentControl it has, or a new one, with the
// race's settings: steer 0.03 per degree (the kit's steering narrows with
// speed, and at the component's 0.01 a car runs wide in every bend),
// sensors that leave the road layer "Ground" out, and a put-back after 8 s
// stuck (so no racer stands 10 s). Null, with an error log, when the object
// carries neither controller.
OpponentControl* AddRaceKitDriver(engine::GameObject& vehicle);

// Hands a vehicle of either family to the computer for good (the headless
// race command's player): a formula car to HandToComputerDriver (default
// options), a race-kit vehicle to AddRaceKitDriver. Null, with an error log,
// when the object has neither kind of controller.
RacerControl* HandToComputer(engine::GameObject& vehicle);

// Lets the race hand any racer's vehicle to the computer (RaceVehicle::
// AddComputerDriver, which Statistics::AIMode calls when the vehicle has no
// computer driver yet): a knocked-out player's car laps on under it, and the
// time trial's auto drive takes the car to the line with it. A formula car
// gets a Vexa_AICarController that laps like an opponent (pass radius 40 m,
// never stopping at the end of the route); a race-kit vehicle gets
// AddRaceKitDriver's OpponentControl. Either drives only while the vehicle
// is released, so a finished car, which the race holds and brakes, stays
// stopped. The race
// scene builder installs it; installing it again changes nothing.
void InstallComputerDriverMakers();
