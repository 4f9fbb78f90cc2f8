/*
 * Switches a race scene between its cameras in answer to race cues, and carries the audio listener
 * along. Awake builds the listener, lists the cameras and subscribes; from then on each cue ends
 * in one of the switching methods. Grid, player and cinematic cameras go through Activate and
 * share cameraList, while the finish camera and the countdown rig sit outside that list and are
 * switched by their own calls. Update separately ties the map camera to the race state.
 */
#include "vehicles/cameras/camera_manager.h"

#include <algorithm>

#include "engine/scene/find.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "vehicles/cameras/countdown_cameras.h"
#include "vehicles/cameras/player_camera.h"
#include "vehicles/cameras/vexa_camera.h"
#include "vehicles/cameras/vexa_cinematic_camera.h"

bool CameraManager::ReplayIsPlaying() {
  // An installed callback decides alone; the race state is consulted only without one.
  if (replayPlaying) return replayPlaying();
  const RaceManager* race = RaceManager::instance.Get();
  return race && race->raceState == RaceState::Replay;
}

void CameraManager::Awake() {
  instance = this;
  engine::Scene* scene = gameObject()->scene();
  // Old listeners go before the new one is created, so the loop cannot catch it. Those of other
  // scenes are left alone.
  for (engine::AudioListener* other : engine::FindObjectsOfType<engine::AudioListener>(true))
    if (other->gameObject()->scene() == scene) engine::Destroy(other);
  engine::GameObject* ears = scene->CreateGameObject("AudioListener");
  audioListener = ears->AddComponent<engine::AudioListener>();
  List(startingGridCamera.Get());
  List(playerCamera.Get());
  List(cinematicCamera.Get());

  // The handler captures this, so OnDestroy has to unsubscribe before the manager is gone.
  RaceEvents::cameraCue.Subscribe(this, [this](RaceCameraCue cue) {
    switch (cue) {
      case RaceCameraCue::StartingGrid:
        ActivateStartingGridCamera();
        break;
      case RaceCameraCue::NextCountdown:
        SwitchToNextCountdownCamera();
        break;
      case RaceCameraCue::Player:
        ActivatePlayerCamera();
        break;
      case RaceCameraCue::Cinematic:
        ActivateCinematicCamera();
        break;
      case RaceCameraCue::FinishPoint:
        // The chase camera stops following the finished car.
        for (Vexa_Camera* chase : engine::FindObjectsOfType<Vexa_Camera>())
          chase->SetEnabled(false);
        ActivateFinishPointCinematicCamera();
        break;
    }
  });
}

void CameraManager::OnDestroy() {
  RaceEvents::cameraCue.Unsubscribe(this);
  // Cleared only while it still points here, so a manager that has since taken over stays
  // registered.
  if (instance.Get() == this) instance = nullptr;
}

void CameraManager::List(engine::Camera* camera) {
  if (!camera) return;
  const engine::Ref<engine::Camera> ref(camera);
  if (std::find(cameraList.begin(), cameraList.end(), ref) == cameraList.end())
    cameraList.push_back(ref);
}

void CameraManager::PutListenerUnder(engine::Camera* camera) {
  engine::AudioListener* listener = audioListener.Get();
  if (!listener || !camera) return;
  engine::Transform* ears = listener->transform();
  // Whatever local offset the listener keeps through the reparenting is zeroed next, which puts it
  // exactly at the camera.
  ears->SetParent(camera->transform(), false);
  ears->SetLocalPosition(engine::Vec3::zero);
  ears->SetLocalRotation(engine::Quat::identity);
}

void CameraManager::DeactivateFinishAndCountdown() {
  if (Vexa_CinematicCamera* finish = finishPointCinematicCamera.Get()) finish->Activate(false);
  if (CountdownCameras* countdown = countdownCamerasContainer.Get())
    countdown->DisableAllCountdownCameras();
}

void CameraManager::Activate(engine::Camera* camera) {
  // Runs before the null check, so even a missing camera ends the finish and countdown views.
  DeactivateFinishAndCountdown();
  if (!camera) return;
  // A camera set after creation would otherwise never be switched on.
  List(camera);
  for (const auto& ref : cameraList) {
    engine::Camera* listed = ref.Get();
    if (!listed) continue;
    if (listed == camera) {
      listed->SetEnabled(true);
      PutListenerUnder(listed);
    } else {
      listed->SetEnabled(false);
    }
  }
}

void CameraManager::SwitchToNextCountdownCamera() {
  // The listed cameras go off before the rig is consulted, so they are off even when there is no
  // rig or it has no camera left.
  for (const auto& ref : cameraList)
    if (engine::Camera* listed = ref.Get()) listed->SetEnabled(false);
  CountdownCameras* countdown = countdownCamerasContainer.Get();
  if (!countdown) return;
  if (engine::Camera* next = countdown->SwitchToNextCamera()) PutListenerUnder(next);
}

void CameraManager::ActivateFinishPointCinematicCamera() {
  for (const auto& ref : cameraList)
    if (engine::Camera* listed = ref.Get()) listed->SetEnabled(false);
  // Needs its own call because the finish camera is not in cameraList, so the loop above cannot
  // reach it.
  if (Vexa_CinematicCamera* finish = finishPointCinematicCamera.Get()) finish->Activate(true);
}

void CameraManager::SwicthBetweenReplayCameras() {
  DeactivateFinishAndCountdown();
  engine::Camera* cinematic = cinematicCamera.Get();
  // The replay camera is tested first; if neither it nor the player camera is enabled, the button
  // changes no listed camera.
  if (cinematic && cinematic->enabled()) {
    ActivatePlayerCamera();
    return;
  }
  engine::Camera* player = playerCamera.Get();
  if (!player || !player->enabled()) return;
  if (PlayerCamera* chase = player->GetComponent<PlayerCamera>()) chase->SwitchCameras();
}

void CameraManager::Update() {
  engine::Camera* map = minimapCamera.Get();
  const RaceManager* race = RaceManager::instance.Get();
  if (!map || !race) return;
  const bool racing = race->raceState == RaceState::Racing;
  // Compared first so the camera is touched only when the race enters or leaves Racing.
  if (map->enabled() != racing) map->SetEnabled(racing);
}
