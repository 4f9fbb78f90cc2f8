#pragma once
// Vexa_UIJoystick: the on-screen joystick, on its background widget. A
// finger on it sets `inputVector` to its offset from the background's
// centre over half the background's width (each axis −1..1), or to the
// offset's direction when the finger is outside the background; the handle
// follows the finger. Letting go, or switching the control off, returns it
// to zero.
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

class Vexa_UIJoystick final : public engine::Behaviour,
                              public engine::IPointerDownHandler,
                              public engine::IDragHandler,
                              public engine::IPointerUpHandler {
  ENGINE_COMPONENT(Vexa_UIJoystick)
 public:
  engine::Ref<engine::RectTransform> handle;  // a child of the background
  engine::Vector2 inputVector{0.0f};

  float inputHorizontal() const { return inputVector.x; }
  float inputVertical() const { return inputVector.y; }

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Follow(engine::Vector2 screen);
  void Centre();
};
