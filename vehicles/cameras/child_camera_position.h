#pragma once
// A viewpoint on a race-kit vehicle for its chase camera (PlayerCamera): a
// fixed view placed there, or a first-person view that can be looked around.
#include "engine/scene/component.h"

// The race-kit chase camera's views.
enum class KitCameraMode { Chase = 0, Fixed = 1, FirstPerson = 2 };

class ChildCameraPosition final : public engine::Component {
  ENGINE_COMPONENT(ChildCameraPosition)
 public:
  KitCameraMode mode = KitCameraMode::Fixed;
};
