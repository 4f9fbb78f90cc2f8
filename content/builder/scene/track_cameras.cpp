/*
 * Creates the race cameras once the scene is running, places the grid and map cameras, and keeps
 * references to the player's camera and its rig. Which of the two follows the player is settled
 * later, when racersSpawned fires and the player's vehicle can be examined.
 */
#include "content/builder/scene/track_cameras.h"

#include "engine/render/camera.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "vehicles/cameras/player_camera.h"
#include "vehicles/cameras/race_camera_builder.h"
#include "vehicles/cameras/vexa_camera.h"
#include "vehicles/kit/kit_vehicle.h"

namespace content {

void TrackCameras::Awake() {
  // The map is drawn by the race screen itself (a line and dots), not filmed.
  RaceCameraOptions options;
  options.withMinimapCamera = false;
  const RaceCameras cams = BuildRaceCameras(*gameObject()->scene(), options);
  playerCamera_ = cams.playerCamera;
  playerRig_ = cams.playerRig;
  // Subscribed after both references are stored, because the handler reads them.
  RaceEvents::racersSpawned.Subscribe(this, [this] { FollowKitPlayer(); });
  if (cams.startingGridCamera) {
    cams.startingGridCamera->transform()->SetPosition(gridCameraPosition);
    cams.startingGridCamera->transform()->LookAt(gridCameraTarget);
  }
  if (cams.minimapCamera) {
    cams.minimapCamera->transform()->SetPosition(mapCentre + engine::Vec3::up * 300.0f);
    cams.minimapCamera->orthographicSize = mapHalfSize;
    cams.minimapCamera->farClipPlane = 800.0f;
  }
}

// Leaves the vehicle rig in charge unless race, player, camera and a KitVehicle are all present.
void TrackCameras::FollowKitPlayer() {
  const RaceManager* race = RaceManager::instance.Get();
  engine::GameObject* player = race ? race->player.Get() : nullptr;
  engine::Camera* camera = playerCamera_.Get();
  if (!player || !camera || !player->GetComponent<KitVehicle>()) return;
  if (engine::Behaviour* rig = playerRig_.Get()) rig->SetEnabled(false);
  auto* chase = camera->GetComponent<PlayerCamera>();
  // The event can fire again, so a PlayerCamera already on the camera is reused and only
  // retargeted.
  if (!chase) chase = camera->gameObject()->AddComponent<PlayerCamera>();
  chase->target = player->transform();
  chase->rigid = player->GetComponent<engine::Rigidbody>();
}

}  // namespace content
