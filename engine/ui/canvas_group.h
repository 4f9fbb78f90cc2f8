#pragma once
// Fades and locks a whole branch of the UI: the alpha multiplies every
// widget below, `interactable` false makes the buttons below ignore input,
// `blocksRaycasts` false lets pointers pass through to what is behind.
// Groups multiply down the tree unless one ignores its parents.
#include "engine/scene/behaviour.h"

namespace engine {

class CanvasGroup final : public Behaviour {
  ENGINE_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.0f;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Combined values of the enabled groups on `object` and above it.
  static float AlphaOf(const GameObject* object);
  static bool InteractableOf(const GameObject* object);
  static bool BlocksRaycastsOf(const GameObject* object);
};

}  // namespace engine
