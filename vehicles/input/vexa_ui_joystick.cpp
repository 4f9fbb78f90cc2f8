/*
 * Converts the finger's position into a stick vector and places the handle to match; pressing and
 * dragging share one path, releasing and disabling the other.
 */
#include "vehicles/input/vexa_ui_joystick.h"

#include "vehicles/input/touch_control_rules.h"

void Vexa_UIJoystick::Follow(engine::Vector2 screen) {
  const auto* background = GetComponent<engine::RectTransform>();
  engine::Vector2 local;
  if (!background || !background->ScreenToLocal(screen, local)) return;
  const engine::Rect r = background->rect();
  const float halfWidth = r.width / 2.0f;
  // With a background 200 wide, a finger 50 right of the centre gives x = 0.5, and scaling back by
  // 100 puts the handle at 50.
  inputVector = touch_controls::JoystickVector(local - r.center(), halfWidth);
  if (engine::RectTransform* h = handle.Get()) h->anchoredPosition = inputVector * halfWidth;
}

void Vexa_UIJoystick::Centre() {
  inputVector = {0.0f, 0.0f};
  if (engine::RectTransform* h = handle.Get()) h->anchoredPosition = {0.0f, 0.0f};
}

void Vexa_UIJoystick::OnPointerDown(const engine::PointerEventData& e) { Follow(e.position); }
void Vexa_UIJoystick::OnDrag(const engine::PointerEventData& e) { Follow(e.position); }
void Vexa_UIJoystick::OnPointerUp(const engine::PointerEventData&) { Centre(); }
void Vexa_UIJoystick::OnDisable() { Centre(); }
