#pragma once
// A dropdown whose options are texts of the string tables: each option's
// key is looked up in the current language (its fallback shows when no table
// has it), and the options are written again whenever the language or the
// localization's active flag changes, keeping the chosen value.
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

class LocalizedOptions final : public engine::Behaviour {
  ENGINE_COMPONENT(LocalizedOptions)
 public:
  struct Option {
    std::string key;
    std::string fallback;
  };
  std::vector<Option> options;

  // Writes the options into the Dropdown on the same object now.
  void Apply();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int languageListener_ = 0, activeListener_ = 0;
};
