#pragma once
// Makes its toggles exclusive: at most one is on. With allowSwitchOff false
// (the default) exactly one stays on once any is: clicking the one that is
// on keeps it on, and a group whose toggles are all off turns its first
// toggle on when it starts (EnsureValidState).
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Behaviour {
  ENGINE_COMPONENT(ToggleGroup)
 public:
  bool allowSwitchOff = false;

  // The group's active toggles, in the order they joined.
  std::vector<Toggle*> toggles() const;
  // The ones that are on (zero or one unless set from outside the rules).
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  // Turns every toggle off, allowSwitchOff or not (listeners are told).
  void SetAllTogglesOff(bool notify = true);
  // Turns one on when none is and switching off is not allowed.
  void EnsureValidState();

  void Start() override;

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  // `toggle` was turned on: the others go off (listeners told when notify).
  void NotifyToggleOn(Toggle* toggle, bool notify);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
