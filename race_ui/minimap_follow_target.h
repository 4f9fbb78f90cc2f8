#pragma once
// The map camera's rig. MinimapFollowTarget keeps the top-down map camera
// over its target (the object tagged "Player" when unset, looked up each
// frame until found): late in the frame, after everything else has moved,
// it takes the target's heading when `followRotation` is set (its own two
// other angles kept) and stands `height` metres up over the target's
// horizontal position when `followPosition` is set.
//
// MinimapCameraSizeModifier (one per track scene) sets the zoom: on its
// first frame the scene's MinimapFollowTarget's camera gets the
// orthographic size `sizeToSet`; without a MinimapFollowTarget (or a camera
// on it) it does nothing.
#include "engine/scene/behaviour.h"

class MinimapFollowTarget final : public engine::Behaviour {
  ENGINE_COMPONENT(MinimapFollowTarget)
 public:
  engine::Ref<engine::Transform> target;
  float height = 100.0f;  // metres, the camera's height
  bool followPosition = false;
  bool followRotation = false;

  void Update() override;
  void LateUpdate() override;
};

class MinimapCameraSizeModifier final : public engine::Behaviour {
  ENGINE_COMPONENT(MinimapCameraSizeModifier)
 public:
  float sizeToSet = 100.0f;  // half the map's height in metres

  void Start() override;
};
