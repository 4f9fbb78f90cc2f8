#include "vehicles/ai/computer_driver.h"

#include "engine/core/log.h"
#include "engine/scene/find.h"
#include "engine/scene/game_object.h"
#include "vehicles/car/vexa_car_controller.h"

Vexa_AICarController* HandToComputerDriver(engine::GameObject& vehicle,
                                           const ComputerDriverOptions& options) {
  if (!vehicle.GetComponent<Vexa_CarControllerV3>()) {
    engine::Log::Error("'" + vehicle.name() +
                       "' has no vehicle controller; the computer cannot drive it.");
    return nullptr;
  }
  Vexa_AICarController* driver = vehicle.GetComponent<Vexa_AICarController>();
  if (!driver) {
    // The scene's obstacle layers and ray lengths are those its opponents
    // were built with.
    const Vexa_AICarController* opponent = engine::FindObjectOfType<Vexa_AICarController>();
    driver = vehicle.AddComponent<Vexa_AICarController>();
    if (opponent) {
      driver->obstacleLayers = opponent->obstacleLayers;
      driver->wideRayLength = opponent->wideRayLength;
      driver->tightRayLength = opponent->tightRayLength;
      driver->sideRayLength = opponent->sideRayLength;
    }
  }
  driver->nextWaypointPassRadius = options.nextWaypointPassRadius;
  driver->keepLapping = options.keepLapping;
  driver->SetEnabled(true);
  return driver;
}

Vexa_AICarController* DriveOnPastTheLine(engine::GameObject& vehicle) {
  return HandToComputerDriver(vehicle, ComputerDriverOptions{10, false});
}
