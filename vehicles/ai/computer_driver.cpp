/*
 * Puts a computer driver on a vehicle, of the kind that fits the vehicle's controller. The public
 * functions first check for that controller, then reuse the driver already there or add one, and
 * finally enable it. Settings that belong to a new driver are written only when it is added, so
 * handing over a second time does not lose its place on the route. The makers at the end give the
 * vehicle classes the same functions as callbacks, so those classes need not know the drivers.
 */
#include "vehicles/ai/computer_driver.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/scene/find.h"
#include "engine/scene/game_object.h"
#include "race/core/waypoint_circuit.h"
#include "vehicles/ai/waypoint_progress.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/kit/car_controller.h"
#include "vehicles/kit/motorbike_controller.h"

namespace {

// The race's settings of a race-kit driver (AddRaceKitDriver).
constexpr float kRaceKitSteerSensitivity = 0.03f;  // per degree
constexpr float kRaceKitRespawnTime = 8.0f;        // s

Vexa_AICarController* AddDriver(engine::GameObject& vehicle) {
  // The scene's obstacle layers and ray lengths are those its opponents
  // were built with.
  const Vexa_AICarController* opponent = engine::FindObjectOfType<Vexa_AICarController>();
  // Added after the search above, which could otherwise find this new driver and copy its own
  // defaults back to it. With no opponent in the scene the component's defaults stay.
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
        // Without a circuit in the scene this is skipped and the new driver keeps its default
        // first waypoint.
        std::vector<engine::Vector3> points;
        for (const auto& node : circuit->Waypoints())
          if (const engine::Transform* t = node.Get()) points.push_back(t->position());
        driver->currentWaypoint = WaypointAhead(points, vehicle.transform()->position());
      }
  }
  // These two are written to a reused driver as well, so a later call can change the pass radius
  // and the lapping in the middle of a race, while currentWaypoint stays.
  driver->nextWaypointPassRadius = options.nextWaypointPassRadius;
  driver->keepLapping = options.keepLapping;
  driver->SetEnabled(true);
  return driver;
}

Vexa_AICarController* DriveOnPastTheLine(engine::GameObject& vehicle) {
  // The third option is left at its default of false.
  return HandToComputerDriver(vehicle, ComputerDriverOptions{10, false});
}

OpponentControl* AddRaceKitDriver(engine::GameObject& vehicle) {
  if (!vehicle.GetComponent<Car_Controller>() && !vehicle.GetComponent<Motorbike_Controller>()) {
    engine::Log::Error("'" + vehicle.name() +
                       "' has no race-kit controller; the computer cannot drive it.");
    return nullptr;
  }
  OpponentControl* driver = vehicle.GetComponent<OpponentControl>();
  if (!driver) {
    driver = vehicle.AddComponent<OpponentControl>();
    // A driver that was already on the vehicle keeps the settings it has.
    driver->tuning.steerSensitivity = kRaceKitSteerSensitivity;
    driver->sensorLayers =
        engine::Layers::AllLayers & ~engine::Layers::Mask(engine::Layers::Ground);
    driver->respawnTime = kRaceKitRespawnTime;
  }
  // A reused driver may have been switched off.
  driver->SetEnabled(true);
  return driver;
}

RacerControl* HandToComputer(engine::GameObject& vehicle) {
  // The formula controller is tested first; anything else goes on to AddRaceKitDriver, which also
  // reports a vehicle with neither kind.
  if (vehicle.GetComponent<Vexa_CarControllerV3>()) return HandToComputerDriver(vehicle);
  return AddRaceKitDriver(vehicle);
}

void InstallComputerDriverMakers() {
  // The makers are static members, so one installation serves every vehicle of the class,
  // including those created later.
  Vexa_CarControllerV3::computerDriverMaker = [](Vexa_CarControllerV3& car) -> RacerControl* {
    ComputerDriverOptions options;
    options.startAtWaypointAhead = true;
    return HandToComputerDriver(*car.gameObject(), options);
  };
  KitVehicle::computerDriverMaker = [](KitVehicle& vehicle) -> RacerControl* {
    return AddRaceKitDriver(*vehicle.gameObject());
  };
}
