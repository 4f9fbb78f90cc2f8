/*
 * Enforces an exclusive choice among the toggles that join through Register. When one goes on,
 * NotifyToggleOn sends the others through Toggle::Set. Set refuses to turn off the active toggle
 * of a strict group, so code here that switches toggles off raises allowSwitchOff first and
 * restores it afterwards.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& r : toggles_)
    if (Toggle* t = r.Get(); t && !t->IsDestroying()) out.push_back(t);
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool keep = allowSwitchOff;
  allowSwitchOff = true;
  for (Toggle* t : toggles()) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  const std::vector<Toggle*> all = toggles();
  if (all.empty()) return;
  const std::vector<Toggle*> on = ActiveToggles();
  if (on.empty()) {
    if (!allowSwitchOff) all.front()->Set(true, true);
    return;
  }
  // Set from outside the rules (stored values): the first that is on wins.
  if (on.size() > 1) NotifyToggleOn(on.front(), true);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Register(Toggle* toggle) {
  Ref<Toggle> ref(toggle);
  if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
  // A toggle that joins while on wins over the one already on, whose listeners are told.
  if (toggle->isOn()) NotifyToggleOn(toggle, true);
}

void ToggleGroup::Unregister(Toggle* toggle) { std::erase(toggles_, Ref<Toggle>(toggle)); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  const bool keep = allowSwitchOff;
  allowSwitchOff = true;
  // toggles() returns a copy, so listeners that add or remove members do not disturb this loop.
  for (Toggle* t : toggles())
    if (t != toggle) t->Set(false, notify);
  allowSwitchOff = keep;
}

}  // namespace engine
