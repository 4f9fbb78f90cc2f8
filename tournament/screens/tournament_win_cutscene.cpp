/*
 * Sets up the victory stage when its object is enabled. The car is moved to the spawn point, or
 * the stage to the car, and then the car is stopped and taken out of the player's control. The
 * trophy is chosen by the manager's selected index, so the trophy list must keep the manager's
 * order.
 */
#include "tournament/screens/tournament_win_cutscene.h"

#include "engine/audio/audio_listener.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/find.h"
#include "race/core/race_vehicle.h"
#include "tournament/manager/tournament_manager.h"
#include "vehicles/cameras/vexa_camera.h"

using engine::GameObject;

void TournamentWinCutscene::Awake() {
  if (!player) player = GameObject::FindWithTag("Player");
}

void TournamentWinCutscene::OnEnable() {
  if (!player) player = GameObject::FindWithTag("Player");
  if (GameObject* car = player.Get()) {
    if (engine::Transform* spot = playerSpawnPoint.Get()) {
      car->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
    } else {
      // The stage comes to the car, upright and facing the way it stopped.
      const engine::Vector3 forward = car->transform()->forward();
      // Dropping the y part keeps the stage level: a car facing (0.6, 0.3, 0.7) gives the
      // direction (0.6, 0, 0.7).
      transform()->SetPositionAndRotation(
          car->transform()->position(),
          engine::Quat::LookRotation(engine::Vector3(forward.x, 0.0f, forward.z),
                                     engine::Vector3(0, 1, 0)));
    }
    if (RaceVehicle* vehicle = car->GetComponent<RaceVehicle>()) vehicle->SetCanControl(false);
    if (auto* body = car->GetComponent<engine::Rigidbody>()) {
      body->SetVelocity(engine::Vector3(0.0f));
      body->SetAngularVelocity(engine::Vector3(0.0f));
      // Clearing the velocities stops the car once; the very high drag keeps it from moving off
      // again.
      body->drag = 1000.0f;
    }
  }
  const TournamentManager* manager = TournamentManager::Instance.Get();
  // Without a manager the index is -1, which matches no trophy, so they are all hidden.
  const int index = manager ? manager->SelectedTournamentIndex() : -1;
  for (size_t i = 0; i < trophies.size(); ++i)
    if (GameObject* trophy = trophies[i].Get()) trophy->SetActive(static_cast<int>(i) == index);
  for (Vexa_Camera* camera : engine::FindObjectsOfType<Vexa_Camera>())
    for (engine::AudioListener* ears : camera->GetComponentsInChildren<engine::AudioListener>(true))
      engine::Destroy(ears);
}
