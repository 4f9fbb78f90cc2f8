#pragma once
// A widget the player can operate (button, toggle, slider). It tints its
// target graphic by state: normal, pressed or disabled. It takes input only
// while `interactable` and every canvas group above it is interactable.
#include "engine/scene/behaviour.h"
#include "engine/scene/mesh.h"
#include "engine/ui/graphic.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // null: the first graphic on the same object
  ColorBlock colors;

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 protected:
  void SetPressed(bool pressed) { pressed_ = pressed; }
  Graphic* Target() const;
  void ApplyTint();

 private:
  bool pressed_ = false;
};

}  // namespace engine
