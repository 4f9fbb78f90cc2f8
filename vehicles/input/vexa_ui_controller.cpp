/*
 * Turns an on/off touch into a gradual pedal-like value. Presses arrive from the engine Button's
 * events or the pointer handlers, and both only set `pressing`; Update does the ramping.
 */
#include "vehicles/input/vexa_ui_controller.h"

#include "engine/time/time.h"
#include "vehicles/car/vexa_settings.h"
#include "vehicles/input/touch_control_rules.h"

void Vexa_UIController::Awake() {
  engine::Button* button = GetComponent<engine::Button>();
  button_ = button;
  if (!button) return;
  engine::Ref<Vexa_UIController> self(this);
  button->onPress.AddListener([self] {
    if (Vexa_UIController* c = self.Get()) c->pressing = true;
  });
  button->onRelease.AddListener([self] {
    if (Vexa_UIController* c = self.Get()) c->pressing = false;
  });
}

void Vexa_UIController::OnPointerDown(const engine::PointerEventData&) { pressing = true; }
void Vexa_UIController::OnPointerUp(const engine::PointerEventData&) { pressing = false; }

void Vexa_UIController::OnDisable() {
  input = 0.0f;
  pressing = false;
}

void Vexa_UIController::Update() {
  const engine::Button* button = button_.Get();
  // Clearing `pressing` as well means a finger still down when the button becomes interactable
  // again has to press anew.
  if (button && !button->IsInteractable()) {
    input = 0.0f;
    pressing = false;
    return;
  }
  const Vexa_Settings& s = Vexa_Settings::Instance();
  // At a sensitivity of 3, a 0.02 s frame adds 0.06, so full input takes about a third of a
  // second.
  input = touch_controls::RampButton(input, pressing, s.UIButtonSensitivity, s.UIButtonGravity,
                                     engine::Time::deltaTime);
}
