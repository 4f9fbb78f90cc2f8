#pragma once
// A widget the player can operate (button, toggle, slider, dropdown, input
// field). It tints its target graphic by state: normal, selected (it has the
// keyboard and controller focus), pressed or disabled. It takes input only
// while `interactable` and every canvas group above it is interactable.
//
// Focus: at most one Selectable is selected at a time (EventSystem); the
// arrow keys and the controller's d-pad move the focus between selectables
// (navigation below), Enter / the controller's A submits the selected one
// (OnSubmit), and a selectable may take a move itself (a slider takes the
// moves along its axis).
#include "engine/scene/behaviour.h"
#include "engine/scene/mesh.h"
#include "engine/ui/graphic.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};  // while it has the focus
};

enum class MoveDirection { Left, Up, Right, Down };

class Selectable;

// How the focus leaves this widget:
//   Automatic  the nearest navigable widget in the pressed direction
//              (focus_navigation.h has the rules)
//   Explicit   the widget named for that direction, or stay when none
//   None       the widget is never reached by arrows or the d-pad (a
//              pointer or code may still select it)
struct Navigation {
  enum class Mode { Automatic, Explicit, None };
  Mode mode = Mode::Automatic;
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // null: the first graphic on the same object
  ColorBlock colors;
  Navigation navigation;

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // Whether it has the keyboard / controller focus now.
  bool isSelected() const;
  // Active, enabled, interactable and not Navigation::Mode::None: what the
  // arrows may move the focus to.
  bool IsNavigable() const;
  // Gives it the focus (EventSystem::SetSelectedGameObject).
  void Select();

  // Enter or the controller's A while selected. Nothing by default.
  virtual void OnSubmit() {}
  // An arrow or d-pad press while selected; true when the widget used it
  // (the focus then stays), false to let the focus move.
  virtual bool OnMove(MoveDirection /*direction*/) { return false; }
  // Escape or the controller's B while selected; true when the widget used
  // it (an open dropdown closes, an input field stops editing), false to
  // send it on as the screen's back event.
  virtual bool OnCancel() { return false; }
  // The focus came or went.
  virtual void OnSelect() {}
  virtual void OnDeselect() {}

  // Subclasses that override these call them.
  void OnEnable() override;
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
