/*
 * Assembles the camera objects of a race and hands back pointers to them. Objects whose components
 * need their links at wake-up are created inactive, filled, and only then activated. The manager
 * comes last, because it is given the cameras and rigs built before it. Apart from the countdown
 * views, which are set relative to their root, no camera is given a position here.
 */
#include "vehicles/cameras/race_camera_builder.h"

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "vehicles/cameras/camera_manager.h"
#include "vehicles/cameras/cinematic_camera.h"
#include "vehicles/cameras/countdown_cameras.h"
#include "vehicles/cameras/vexa_camera.h"
#include "vehicles/cameras/vexa_cinematic_camera.h"

namespace {
engine::Camera* CameraObject(engine::Scene& scene, const char* name,
                             engine::Transform* parent = nullptr) {
  engine::GameObject* go = scene.CreateGameObject(name, parent);
  return go->AddComponent<engine::Camera>();
}
}  // namespace

Vexa_Camera* BuildVexaCameraRig(engine::Scene& scene, const char* name) {
  engine::GameObject* root = scene.CreateGameObject(name);
  // Kept inactive until the pivot and camera exist, so that Awake finds the camera among the
  // children and keeps the pivot assigned here instead of creating one.
  root->SetActive(false);
  engine::GameObject* pivot = scene.CreateGameObject("Pivot", root->transform());
  CameraObject(scene, "Camera", pivot->transform());
  auto* rig = root->AddComponent<Vexa_Camera>();
  rig->pivot = pivot;
  root->SetActive(true);
  return rig;
}

RaceCameras BuildRaceCameras(engine::Scene& scene, const RaceCameraOptions& options) {
  RaceCameras out;
  out.playerRig = BuildVexaCameraRig(scene);
  // Relies on the rig having been activated inside BuildVexaCameraRig, since thisCam is filled by
  // its Awake.
  out.playerCamera = out.playerRig->thisCam.Get();
  out.playerCamera->SetEnabled(false);

  out.startingGridCamera = CameraObject(scene, "Starting Grid Camera");

  engine::GameObject* countdownRoot = scene.CreateGameObject("Countdown Cameras");
  countdownRoot->SetActive(false);
  out.countdown = countdownRoot->AddComponent<CountdownCameras>();
  int n = 0;
  for (const engine::Vector3& view : options.countdownViews) {
    const std::string name = "Countdown Camera " + std::to_string(++n);
    engine::Camera* cam = CameraObject(scene, name.c_str(), countdownRoot->transform());
    cam->transform()->SetLocalPosition(view);
    // The direction runs from the camera to the point one metre above the root: the view (-4, 2,
    // 6) gives (4, -1, -6).
    cam->transform()->SetLocalRotation(engine::Quat::LookRotation(engine::Vec3::up - view));
    cam->SetEnabled(false);
    cam->gameObject()->SetActive(false);
    // The list follows the order of the options and is complete before the root is activated
    // below.
    out.countdown->_cameras.emplace_back(cam);
  }
  countdownRoot->SetActive(true);

  out.cinematicCamera = CameraObject(scene, "Replay Camera");
  out.cinematicCamera->SetEnabled(false);
  out.replay = out.cinematicCamera->gameObject()->AddComponent<CinematicCamera>();

  engine::GameObject* finishRoot = scene.CreateGameObject("Finish Camera");
  finishRoot->SetActive(false);
  engine::Camera* finishCam = CameraObject(scene, "Camera", finishRoot->transform());
  finishCam->SetEnabled(false);
  out.finish = finishRoot->AddComponent<Vexa_CinematicCamera>();
  out.finish->thisCamera = finishCam;
  finishRoot->SetActive(true);

  if (options.withMinimapCamera) {
    out.minimapCamera = CameraObject(scene, "Minimap Camera");
    out.minimapCamera->orthographic = true;
    out.minimapCamera->depth = 10.0f;
    out.minimapCamera->rect = {0.78f, 0.62f, 0.2f, 0.35f};
    out.minimapCamera->transform()->SetRotation(engine::Quat::Euler(90.0f, 0.0f, 0.0f));
    out.minimapCamera->SetEnabled(false);
  }

  engine::GameObject* managerObject = scene.CreateGameObject("Camera Manager");
  managerObject->SetActive(false);
  out.manager = managerObject->AddComponent<CameraManager>();
  out.manager->startingGridCamera = out.startingGridCamera;
  out.manager->playerCamera = out.playerCamera;
  out.manager->cinematicCamera = out.cinematicCamera;
  // Stays null when the options ask for no minimap camera.
  out.manager->minimapCamera = out.minimapCamera;
  out.manager->countdownCamerasContainer = out.countdown;
  out.manager->finishPointCinematicCamera = out.finish;
  managerObject->SetActive(true);
  return out;
}
