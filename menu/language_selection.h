#pragma once
// LanguageSelection: what the language buttons call (the first-run
// language screen of the splash, the profile dialog). SelectLanguage(name):
//   1. when the current language (SaveData.language) is Arabic, every
//      localized text of the scene is put back to its default text
//      (logging "Resetting........." for each);
//   2. the name is parsed ignoring case; an unknown name keeps the current
//      language, logs, and saves nothing. Otherwise it is stored in
//      SaveData.language, the save file is written, and the localization
//      service switches (every bound text re-renders);
//   3. in Arabic, every FixArabicText of the scene fixes its text;
//   4. `onLenguageChange` is raised.
//
// ApplySavedLanguage() gives the localization service SaveData.language:
// the splash calls it once the save file is read, before the menu opens.
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "engine/ui/ui_event.h"

class LanguageSelection final : public engine::Behaviour {
  ENGINE_COMPONENT(LanguageSelection)
 public:
  engine::UiEvent<> onLenguageChange;

  // False (and nothing changed) for an unknown name.
  bool SelectLanguage(std::string_view language);

  static void ApplySavedLanguage();
};
