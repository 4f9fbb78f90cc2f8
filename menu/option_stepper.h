#pragma once
// A list choice shown as "< value >": the free-mode race options (laps,
// opponents, difficulty). `value` is the index of the chosen entry, as the
// race set-up reads it; Step(±1) moves it and stops at both ends. Its two
// arrow buttons call Step; `label` shows the chosen text.
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/text.h"

class OptionStepper final : public engine::Behaviour {
  ENGINE_COMPONENT(OptionStepper)
 public:
  std::vector<std::string> options;
  engine::Ref<engine::Text> label;

  int value() const { return value_; }
  // Clamped to the list; writes the label.
  void SetValue(int value);
  void Step(int delta) { SetValue(value_ + delta); }

  void Start() override { SetValue(value_); }

 private:
  int value_ = 0;
};
