#pragma once
// Routes the frame's touches (the mouse is one of them on desktop) to the
// widgets under them, at the start of each frame right after input is read:
// the topmost raycast-target graphic under a pointer is hit, and the event
// goes to the first object from there up that takes it (pointer_events.h).
// Works headless: layout and hit-testing need no window.
#include <vector>

#include "engine/math/vector.h"

namespace engine {

class GameObject;
class Graphic;

class EventSystem {
 public:
  // Movement in pixels before a pressed pointer starts dragging.
  static float dragThreshold;

  // Widgets under a screen point that pointers can hit, topmost first.
  static std::vector<Graphic*> RaycastAll(Vector2 screen);
  // The object of the topmost one, or null.
  static GameObject* RaycastTop(Vector2 screen);
  // Whether any pointer that is down (a finger, the pressed mouse) is over a
  // widget.
  static bool IsPointerOverUi();
  // Forgets pressed and dragged pointers (between tests).
  static void Reset();
};

}  // namespace engine
