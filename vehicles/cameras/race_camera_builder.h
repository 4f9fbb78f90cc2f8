#pragma once
// The cameras of a race scene made in code, for the scene builders and
// tests: the player's vehicle-following rig, the starting-grid camera, the
// countdown rig, the replay camera, the finish camera, the map camera and
// the camera manager wired to them. Everything is assembled with the
// manager's object inactive and then activated, so the manager wakes up with
// its cameras set. Placement is the caller's (the track's data).
#include <vector>

#include "engine/math/vector.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine
class CameraManager;
class CinematicCamera;
class CountdownCameras;
class Vexa_Camera;
class Vexa_CinematicCamera;

// The rig "name": the object with the Vexa_Camera, a child "Pivot" and a
// grandchild "Camera" with the camera.
Vexa_Camera* BuildVexaCameraRig(engine::Scene& scene, const char* name = "Vexa Camera");

struct RaceCameraOptions {
  // Countdown cameras around the player's start, in the rig's (the
  // player's) axes; each looks at the rig's origin raised by 1 m.
  std::vector<engine::Vector3> countdownViews{
      {-4.0f, 2.0f, 6.0f}, {5.0f, 1.5f, -5.0f}, {0.0f, 6.0f, -12.0f}};
  bool withMinimapCamera = true;
};

struct RaceCameras {
  CameraManager* manager = nullptr;
  Vexa_Camera* playerRig = nullptr;
  engine::Camera* playerCamera = nullptr;  // the rig's camera
  engine::Camera* startingGridCamera = nullptr;
  CountdownCameras* countdown = nullptr;
  engine::Camera* cinematicCamera = nullptr;  // the replay camera's
  CinematicCamera* replay = nullptr;
  Vexa_CinematicCamera* finish = nullptr;
  engine::Camera* minimapCamera = nullptr;  // null without one
};

// Every camera but the starting-grid one starts switched off; the race's
// cues switch them from there.
RaceCameras BuildRaceCameras(engine::Scene& scene, const RaceCameraOptions& options = {});
