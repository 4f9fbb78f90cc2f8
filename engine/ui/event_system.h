#pragma once
// Routes the frame's touches (the mouse is one of them on desktop) to the
// widgets under them, at the start of each frame right after input is read:
// the topmost raycast-target graphic under a pointer is hit, and the event
// goes to the first object from there up that takes it (pointer_events.h).
//
// It also keeps the keyboard and controller focus: the one selected widget,
// moved by the arrow keys and the d-pad, used by Enter / A, and Escape / B as
// the screen's "back" (focus_navigation.h has the rules). Works headless:
// layout, hit-testing and focus need no window.
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/rect.h"
#include "engine/scene/mesh.h"
#include "engine/ui/ui_event.h"

namespace engine {

class GameObject;
class Graphic;
class Selectable;
enum class MoveDirection;

class EventSystem {
 public:
  // Movement in pixels before a pressed pointer starts dragging.
  static float dragThreshold;

  // Widgets under a screen point that pointers can hit, topmost first.
  // Points outside a clipping scroll viewport do not hit what it clips.
  static std::vector<Graphic*> RaycastAll(Vector2 screen);
  // The object of the topmost one, or null.
  static GameObject* RaycastTop(Vector2 screen);
  // Whether any pointer that is down (a finger, the pressed mouse) is over a
  // widget.
  static bool IsPointerOverUi();
  // Forgets pressed and dragged pointers, the focus, focus scopes and the
  // back listeners (between tests).
  static void Reset();

  // --- focus ---
  // The selected widget's object, or null. A selected widget that is
  // destroyed or deactivated loses the focus at the start of the next frame.
  static GameObject* currentSelectedGameObject();
  static Selectable* currentSelected();
  // Gives the focus to the object's Selectable (null or no Selectable: no
  // focus). OnDeselect runs on the old one, then OnSelect on the new one.
  static void SetSelectedGameObject(GameObject* object);
  // Selects the first navigable widget under `root` (or anywhere when null)
  // in reading order: the highest first, left to right among widgets whose
  // centres are level. False when there is none. Screens call it when shown.
  static bool SelectFirst(GameObject* root = nullptr);
  // Arrow navigation reaches only widgets under the innermost scope's root
  // (an open dropdown's list, a modal panel) until it is popped.
  static void PushFocusScope(GameObject* root);
  static void PopFocusScope(GameObject* root);
  // Where the focus goes from `from` for a press towards `direction`, or
  // null (no move).
  static Selectable* FindSelectable(const Selectable* from, MoveDirection direction);
  // Whether a press with nothing further that way wraps round to the far end
  // of the same row or column.
  static inline bool wrapNavigation = true;
  // The highlight drawn round the selected widget (screen pixels).
  static inline Color focusHighlightColor{1.0f, 0.78f, 0.1f, 1.0f};
  static inline float focusHighlightWidth = 3.0f;
  // Escape, Android back or the controller's B that the selected widget did
  // not take: the screen's back (close a panel, leave a menu, pause).
  static inline UiEvent<> onBack;
  // Enter, keypad Enter or the controller's A on the selected widget, after
  // its own OnSubmit (with the widget's object).
  static inline UiEvent<GameObject*> onSubmit;
};

}  // namespace engine
