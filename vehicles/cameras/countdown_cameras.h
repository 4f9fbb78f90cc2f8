#pragma once
// The camera rig the countdown steps through: cameras placed as children of
// this object, which follows the player's vehicle (the object tagged
// "Player") so the cameras frame it wherever it starts. The camera manager
// asks for the next camera at each countdown step and switches them all off
// whenever it shows any other camera.
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

class CountdownCameras final : public engine::Behaviour {
  ENGINE_COMPONENT(CountdownCameras)
 public:
  std::vector<engine::Ref<engine::Camera>> _cameras;  // scene data, in order of use
  int cameraIndex = 0;                                // the next camera to use
  engine::Ref<engine::GameObject> player;             // found by tag when unset

  // Re-centres on the player, then switches every camera off and camera
  // `cameraIndex` on (component and object) and returns it, moving the
  // index on. Past the last camera: null, and the cameras keep their state.
  engine::Camera* SwitchToNextCamera();
  // Switches every camera off (component and object).
  void DisableAllCountdownCameras();
  // Takes the player's position and rotation (looked up once by tag).
  void Recentre();

  void Start() override { Recentre(); }
};
