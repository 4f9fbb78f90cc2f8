#pragma once
// Pointer events on widgets. A component takes an event by deriving from the
// handler interface; the event goes to the first object, from the widget hit
// upwards through its parents, that has a component taking it.
//
//   down    a finger or the mouse went down over the widget
//   up      the pointer that went down over it was released (anywhere)
//   click   released over the same widget it went down on, unless the
//           pointer dragged another widget meanwhile (a scroll view)
//   begin drag / drag / end drag   the pointer moved while down
//   enter / exit   the mouse came over the widget or left it (a finger
//                  enters where it goes down and exits when it is lifted)
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;       // the touch's fingerId
  Vector2 position{0.0f};  // screen pixels, bottom-left origin
  Vector2 delta{0.0f};     // since the last event
  Vector2 pressPosition{0.0f};
  bool dragging = false;
  Ref<GameObject> pointerPress;  // the object that took the down event
  Ref<GameObject> pointerDrag;   // the object that takes drag events
  Ref<GameObject> hovered;       // the widget under the pointer now
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
