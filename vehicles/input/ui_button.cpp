/*
 * Keeps a pressed flag from pointer events and turns it into a ramped value each frame. The
 * pointer methods and the listeners added in Awake write the same buttonPressed and raise the same
 * onClick.
 */
#include "vehicles/input/ui_button.h"

#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "vehicles/input/touch_control_rules.h"

void UIButton::Awake() {
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) return;
  engine::Ref<UIButton> self(this);
  button->onPress.AddListener([self] {
    if (UIButton* b = self.Get()) b->buttonPressed = true;
  });
  button->onRelease.AddListener([self] {
    if (UIButton* b = self.Get()) b->buttonPressed = false;
  });
  button->onClick.AddListener([self] {
    if (UIButton* b = self.Get()) b->onClick.Invoke();
  });
}

void UIButton::OnPointerDown(const engine::PointerEventData&) { buttonPressed = true; }
void UIButton::OnPointerUp(const engine::PointerEventData&) { buttonPressed = false; }
void UIButton::OnPointerClick(const engine::PointerEventData&) { onClick.Invoke(); }

// Without this, a button hidden while held could come back still pressed and with its old value.
void UIButton::OnDisable() {
  buttonPressed = false;
  inputValue = 0.0f;
}

void UIButton::Update() {
  inputValue = touch_controls::RampButton(inputValue, buttonPressed, inputSensitivity,
                                          inputSensitivity, engine::Time::deltaTime);
}
