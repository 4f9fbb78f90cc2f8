/*
 * Keeps the list of vehicles and the current pair of player vehicle and camera in step with events
 * raised by vehicles, opponent drivers and cameras. Awake subscribes to those events and OnDestroy
 * unsubscribes with the stored ids. Vehicle and camera may register in either order: whichever
 * comes second finds the other already stored, and the camera is then pointed at the vehicle.
 */
#include "vehicles/input/vexa_scene_manager.h"

#include <algorithm>

#include "engine/scene/find.h"
#include "vehicles/ai/vexa_ai_car_controller.h"
#include "vehicles/cameras/vexa_camera.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/input/vexa_player_control.h"

void Vexa_SceneManager::Awake() {
  Instance = this;
  // The handlers hold a reference they check on each call, so an event that arrives after the
  // manager is gone does nothing.
  engine::Ref<Vexa_SceneManager> self(this);
  Subscriptions& s = *subscriptions_;
  s.spawned = Vexa_CarControllerV3::OnVexaPlayerSpawned.Subscribe([self](Vexa_CarControllerV3* v) {
    Vexa_SceneManager* m = self.Get();
    if (!m) return;
    m->Add(v);
    // Each announcement replaces the previous player: if A spawns and then B, B ends up active
    // while A stays in `allVehicles`.
    if (m->registerFirstVehicleAsPlayer) m->RegisterPlayer(v);
  });
  s.destroyed =
      Vexa_CarControllerV3::OnVexaPlayerDestroyed.Subscribe([self](Vexa_CarControllerV3* v) {
        if (Vexa_SceneManager* m = self.Get()) m->Remove(v);
      });
  s.aiSpawned = Vexa_AICarController::OnVexaAISpawned.Subscribe([self](Vexa_AICarController* ai) {
    if (Vexa_SceneManager* m = self.Get()) m->Add(ai->GetComponent<Vexa_CarControllerV3>());
  });
  s.aiDestroyed =
      Vexa_AICarController::OnVexaAIDestroyed.Subscribe([self](Vexa_AICarController* ai) {
        // The vehicle stays in the race when only its driver goes.
        Vexa_SceneManager* m = self.Get();
        Vexa_CarControllerV3* v = ai->GetComponent<Vexa_CarControllerV3>();
        if (m && v && v->IsDestroying()) m->Remove(v);
      });
  s.camera = Vexa_Camera::OnVexaCameraSpawned.Subscribe([self](Vexa_Camera* camera) {
    if (Vexa_SceneManager* m = self.Get()) m->RegisterCamera(camera);
  });
  // The player's controls put back on a vehicle the race takes from the
  // computer driver (time trial).
  Vexa_CarControllerV3::playerDriverMaker = [](Vexa_CarControllerV3& car) -> RacerControl* {
    // This captures nothing, so it does not depend on the manager staying alive.
    return Vexa_PlayerControl::EnsureOn(car);
  };
  // A camera enabled before this manager woke up.
  if (!activePlayerCamera)
    if (Vexa_Camera* camera = engine::FindObjectOfType<Vexa_Camera>()) RegisterCamera(camera);
}

void Vexa_SceneManager::OnDestroy() {
  const Subscriptions& s = *subscriptions_;
  Vexa_CarControllerV3::OnVexaPlayerSpawned.Unsubscribe(s.spawned);
  Vexa_CarControllerV3::OnVexaPlayerDestroyed.Unsubscribe(s.destroyed);
  Vexa_AICarController::OnVexaAISpawned.Unsubscribe(s.aiSpawned);
  Vexa_AICarController::OnVexaAIDestroyed.Unsubscribe(s.aiDestroyed);
  Vexa_Camera::OnVexaCameraSpawned.Unsubscribe(s.camera);
  // Another manager may already have taken `Instance` in its own Awake; clearing it then would
  // lose the live one.
  if (Instance.Get() == this) Instance = nullptr;
}

void Vexa_SceneManager::Add(Vexa_CarControllerV3* vehicle) {
  if (!vehicle) return;
  const engine::Ref<Vexa_CarControllerV3> ref(vehicle);
  // A vehicle announced twice keeps its single entry.
  if (std::find(allVehicles.begin(), allVehicles.end(), ref) == allVehicles.end())
    allVehicles.push_back(ref);
}

void Vexa_SceneManager::Remove(Vexa_CarControllerV3* vehicle) {
  if (!vehicle) return;
  // Entries whose vehicle no longer exists are swept out in the same pass, so the list can shrink
  // by more than one.
  std::erase_if(allVehicles, [vehicle](const engine::Ref<Vexa_CarControllerV3>& r) {
    return !r || r.Get() == vehicle;
  });
  // Member and static mirror are cleared together so that readers of either agree. No other
  // vehicle is promoted; the player stays empty until the next RegisterPlayer.
  if (activePlayerVehicle.Get() == vehicle) {
    activePlayerVehicle = nullptr;
    Vexa_CarControllerV3::activePlayerVehicle = nullptr;
    if (Vexa_Camera* camera = activePlayerCamera.Get()) camera->RemoveTarget();
  }
}

void Vexa_SceneManager::RegisterPlayer(Vexa_CarControllerV3* vehicle) {
  if (!vehicle) return;
  activePlayerVehicle = vehicle;
  Vexa_CarControllerV3::activePlayerVehicle = vehicle;
  Vexa_PlayerControl::EnsureOn(*vehicle);
  if (Vexa_Camera* camera = activePlayerCamera.Get()) camera->SetTarget(vehicle->gameObject());
}

void Vexa_SceneManager::RegisterCamera(Vexa_Camera* camera) {
  if (!camera) return;
  activePlayerCamera = camera;
  Vexa_Camera::activePlayerCamera = camera;
  // Re-enabling the camera that already follows the vehicle keeps its view.
  if (Vexa_CarControllerV3* vehicle = activePlayerVehicle.Get();
      vehicle && camera->playerCar.Get() != vehicle)
    camera->SetTarget(vehicle->gameObject());
}
