#include "engine/ui/selectable.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::InteractableOf(gameObject());
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
  Graphic* g = Target();
  if (!g) return;
  const bool on = IsInteractable();
  g->SetTint(!on ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor);
}

void Selectable::Start() { ApplyTint(); }

// Late in the frame, so a change to `interactable` made in Update shows at once.
void Selectable::LateUpdate() {
  if (!IsInteractable()) pressed_ = false;
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = Target()) g->SetTint(colors.normalColor);
}

}  // namespace engine
