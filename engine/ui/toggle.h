#pragma once
// An on/off switch: a click (or Enter / A while it has the focus) flips
// `isOn` and calls onValueChanged with the new value; `graphic` (a check
// mark) is shown only while on. In a ToggleGroup, at most one is on: turning
// one on turns the others off, and the one that is on cannot be turned off
// unless the group allows switching off.
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle final : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(Toggle)
 public:
  Ref<Graphic> graphic;  // shown while on; may be absent
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Sets the value as a player would (the group's rule applies, listeners
  // are told when it changes).
  void SetIsOn(bool on);
  // Sets it without telling the listeners (restoring a stored setting). The
  // group's rule still applies.
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* group() const { return group_.Get(); }
  // Joins `group` (null: leaves its group).
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& e) override;
  void OnSubmit() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
