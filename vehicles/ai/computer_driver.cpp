#include "vehicles/ai/computer_driver.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/scene/find.h"
#include "engine/scene/game_object.h"
#include "race/core/waypoint_circuit.h"
#include "vehicles/ai/waypoint_progress.h"
#include "vehicles/car/vexa_car_controller.h"

namespace {

Vexa_AICarController* AddDriver(engine::GameObject& vehicle) {
  // The scene's obstacle layers and ray lengths are those its opponents
  // were built with.
  const Vexa_AICarController* opponent = engine::FindObjectOfType<Vexa_AICarController>();
  auto* driver = vehicle.AddComponent<Vexa_AICarController>();
  if (opponent) {
    driver->obstacleLayers = opponent->obstacleLayers;
    driver->wideRayLength = opponent->wideRayLength;
    driver->tightRayLength = opponent->tightRayLength;
    driver->sideRayLength = opponent->sideRayLength;
  }
  return driver;
}

}  // namespace

Vexa_AICarController* HandToComputerDriver(engine::GameObject& vehicle,
                                           const ComputerDriverOptions& options) {
  if (!vehicle.GetComponent<Vexa_CarControllerV3>()) {
    engine::Log::Error("'" + vehicle.name() +
                       "' has no vehicle controller; the computer cannot drive it.");
    return nullptr;
  }
  Vexa_AICarController* driver = vehicle.GetComponent<Vexa_AICarController>();
  if (!driver) {
    driver = AddDriver(vehicle);
    if (options.startAtWaypointAhead)
      if (const WaypointCircuit* circuit = engine::FindObjectOfType<WaypointCircuit>()) {
        std::vector<engine::Vector3> points;
        for (const auto& node : circuit->Waypoints())
          if (const engine::Transform* t = node.Get()) points.push_back(t->position());
        driver->currentWaypoint = WaypointAhead(points, vehicle.transform()->position());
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

void InstallComputerDriverMakers() {
  Vexa_CarControllerV3::computerDriverMaker = [](Vexa_CarControllerV3& car) -> RacerControl* {
    ComputerDriverOptions options;
    options.startAtWaypointAhead = true;
    return HandToComputerDriver(*car.gameObject(), options);
  };
}
