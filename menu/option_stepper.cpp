/*
 * Clamps the chosen index to the list and rewrites the label; an empty list gives 0 and blank
 * text.
 */
#include "menu/option_stepper.h"

#include <algorithm>

void OptionStepper::SetValue(int value) {
  const int last = static_cast<int>(options.size()) - 1;
  value_ = last < 0 ? 0 : std::clamp(value, 0, last);
  if (engine::Text* t = label.Get()) t->text = last < 0 ? std::string() : options[static_cast<size_t>(value_)];
}
