/*
 * Keeps a toggle's value, its graphic and its group in step. Clicks, submits and the public
 * setters all end in Set, which applies the group's rule, stores the value and updates the
 * graphic. Only then does the group switch its other members off, and this toggle's own listeners
 * hear last.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  ToggleGroup* g = group_.Get();
  // The one that is on in a strict group stays on.
  if (!on && isOn_ && g && !g->allowSwitchOff && g->isActiveAndEnabled() && isActiveAndEnabled())
    return;
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  // Listeners of the other group members run inside NotifyToggleOn and may destroy this toggle, so
  // the handle is tested before its own event.
  Ref<Toggle> self(this);
  if (on && g) g->NotifyToggleOn(this, notify);
  if (notify && self) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_.Get() == group) return;
  if (ToggleGroup* old = group_.Get()) old->Unregister(this);
  group_ = group;
  if (group && isActiveAndEnabled()) group->Register(this);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnSubmit() {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) g->Register(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(this);
  Selectable::OnDisable();
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  ShowGraphic();
}

}  // namespace engine
