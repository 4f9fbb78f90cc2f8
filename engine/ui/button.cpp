/*
 * Turns pointer and submit events into press, release and click events, testing interactability
 * again as each one is about to fire.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Click() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnSubmit() { Click(); }

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  SetPressed(true);
  ApplyTint();
  onPress.Invoke();
}

void Button::OnPointerUp(const PointerEventData&) {
  // Read before SetPressed clears it: a release without a recorded press raises nothing.
  const bool was = isPressed();
  SetPressed(false);
  ApplyTint();
  if (was && IsInteractable()) onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace engine
