#pragma once
// GlobalOptions: the language options panel. `activeToggle` turns the
// localization on and off, `languageAutoToggle` follows the device's
// language, `languageDropdown` lists the available languages (usable only
// while not following the device).
//
// At start: the active toggle shows whether localization is active;
// following the device is switched off (and its toggle); the dropdown is
// built with the selected option the current language. While enabled the
// panel follows the service: a language change selects the matching option,
// an active change sets the toggle, a change of the list rebuilds the
// dropdown. Choosing an option logs "language changed : " + its text and
// switches the language (an unknown name keeps the current one).
#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Toggle;
class Dropdown;
}  // namespace engine

class GlobalOptions final : public engine::Behaviour {
  ENGINE_COMPONENT(GlobalOptions)
 public:
  engine::Ref<engine::Toggle> activeToggle;
  engine::Ref<engine::Toggle> languageAutoToggle;
  engine::Ref<engine::Dropdown> languageDropdown;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Bound to the controls.
  void ActiveChangedHandler();
  void LanguageAutoChangedHandler();
  void LanguageChangedHandler();
  // The service's events.
  void OnActiveChanged(bool active);
  void OnLanguageChanged(const std::string& oldLanguage, const std::string& newLanguage);
  void OnLanguagesChanged();

 private:
  void BuildDropdown();
  struct Listeners {
    int language = 0, active = 0, languages = 0;
    int activeToggle = 0, autoToggle = 0, dropdown = 0;
  };
  engine::NotCopied<Listeners> listeners_;
};
