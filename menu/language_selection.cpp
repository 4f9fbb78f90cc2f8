/*
 * Changes the language in a fixed order: undo Arabic, parse the name, store and save it, switch
 * the service, then render the texts. ApplySavedLanguage is the short path, which only hands the
 * stored language to the service.
 */
#include "menu/language_selection.h"

#include "engine/core/log.h"
#include "engine/locale/arabic_fix.h"
#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/scene/find.h"
#include "shell/save/save_data.h"
#include "shell/save/zenn_save_load.h"

bool LanguageSelection::SelectLanguage(std::string_view language) {
  const std::vector<engine::LocalizedText*> texts =
      engine::FindObjectsOfType<engine::LocalizedText>(true);
  // SaveData still holds the language being left here, so this must run before the new one is
  // stored.
  if (SaveData::Instance().language == Language::Arabic)
    for (engine::LocalizedText* t : texts) {
      engine::Log::Info("Resetting.........");
      t->ResetToDefault();
    }
  const std::optional<Language> parsed = LanguageFromName(language);
  if (!parsed) {
    engine::Log::Warning("Unknown language \"" + std::string(language) + "\": the language stays " +
                         std::string(LanguageName(SaveData::Instance().language)));
    // Texts reset above show the current language again.
    for (engine::LocalizedText* t : texts) t->Refresh();
    return false;
  }
  SaveData::Instance().language = *parsed;
  Zenn_SaveLoad::SaveProgress();
  engine::Localization::Instance().SetCurrentLanguage(LanguageName(*parsed));
  // A language chosen again raises no change: render every text anyway.
  for (engine::LocalizedText* t : texts) t->Refresh();
  // Runs after the refresh, because the fix has to work on the newly rendered Arabic text.
  if (*parsed == Language::Arabic)
    for (engine::FixArabicText* fix : engine::FindObjectsOfType<engine::FixArabicText>(true))
      fix->Fix();
  onLenguageChange.Invoke();
  return true;
}

void LanguageSelection::ApplySavedLanguage() {
  engine::Localization::Instance().SetCurrentLanguage(LanguageName(SaveData::Instance().language));
}
