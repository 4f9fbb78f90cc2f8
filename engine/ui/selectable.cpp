/*
 * Keeps a widget in the shared list of selectables while it is enabled, and colours its target
 * graphic by state. LateUpdate works the tint out anew from interactability, the press flag and
 * the event system's selection, so these need not announce their changes; a subclass can call
 * ApplyTint to show one sooner.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/ui_registry.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::InteractableOf(gameObject());
}

bool Selectable::isSelected() const {
  return EventSystem::currentSelectedGameObject() == gameObject();
}

bool Selectable::IsNavigable() const {
  return !IsDestroying() && isActiveAndEnabled() && navigation.mode != Navigation::Mode::None &&
         IsInteractable();
}

void Selectable::Select() { EventSystem::SetSelectedGameObject(gameObject()); }

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
  Graphic* g = Target();
  if (!g) return;
  const bool on = IsInteractable();
  // The first match wins: a pressed widget that also has the focus shows pressedColor.
  g->SetTint(!on            ? colors.disabledColor
             : pressed_     ? colors.pressedColor
             : isSelected() ? colors.selectedColor
                            : colors.normalColor);
}

void Selectable::Start() { ApplyTint(); }

// Late in the frame, so a change to `interactable` made in Update shows at once.
void Selectable::LateUpdate() {
  // Otherwise a widget disabled during a press would look pressed again once enabled.
  if (!IsInteractable()) pressed_ = false;
  ApplyTint();
}

void Selectable::OnEnable() {
  ui_detail::InstallUiSystem();
  auto& list = ui_detail::Selectables();
  Ref<Selectable> ref(this);
  // Enabling twice must not list the widget twice.
  if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

void Selectable::OnDisable() {
  std::erase(ui_detail::Selectables(), Ref<Selectable>(this));
  // Disabling a widget without the focus leaves the selection alone.
  if (isSelected()) EventSystem::SetSelectedGameObject(nullptr);
  pressed_ = false;
  if (Graphic* g = Target()) g->SetTint(colors.normalColor);
}

}  // namespace engine
