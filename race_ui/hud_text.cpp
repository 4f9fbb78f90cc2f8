/*
 * Looks up HUD texts in the current language, using the key itself or the English suffix as the
 * fallback, and passes HudText's result through HudDigits.
 */
#include "race_ui/hud_text.h"

#include "engine/locale/arabic_fix.h"
#include "engine/locale/localization.h"
#include "race_ui/hud_format.h"

std::string HudDigits(std::string_view text) {
  if (!engine::IsArabicLanguage()) return std::string(text);
  return engine::FixArabic(text, /*tashkeel=*/true, /*hinduNumbers=*/true);
}

std::string HudText(std::string_view key, const std::vector<std::string>& args) {
  // Digits are converted after formatting, so those in the arguments and in the table's own text
  // change together.
  return HudDigits(engine::Localization::Instance().Format(key, args, key));
}

std::string HudOrdinalSuffix(int place) {
  // The same rule as OrdinalSuffix: only 1, 2 and 3 have their own suffix.
  const char* key = place == 1   ? "race.hud.ordinal1"
                    : place == 2 ? "race.hud.ordinal2"
                    : place == 3 ? "race.hud.ordinal3"
                                 : "race.hud.ordinalN";
  return engine::Localization::Instance().Get(key, OrdinalSuffix(place));
}
