#pragma once
// The game's texts in every language: string tables keyed by text key, one
// JSON file per language in content/locale/<Language>.json:
//
//   { "language": "English", "rightToLeft": false,
//     "texts": { "menu.career": "Career", "hud.lap": "Lap {0}/{1}", ... } }
//
// Languages are named as the game names them ("ChineseSimplified",
// "English", "Arabic", ...). The default language is ChineseSimplified: a
// key missing from the current language's table, and every language of the
// list without a table, read the default language's text. A key missing
// everywhere reads the caller's fallback (a screen's own default text).
//
// Screens bind their texts to keys with LocalizedText (localized_text.h),
// which re-renders when the language or the active flag changes, so the
// whole game switches language without a restart. `onLanguageChanged`
// (old, new), `onActiveChanged` and `onLanguagesChanged` tell everyone else.
//
// One instance per process (Instance()); it goes back to its start state
// (default language, active, tables read again on next use, no listeners)
// when the engine context ends.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_event.h"

namespace engine {

class Localization {
 public:
  static constexpr const char* kDefaultLanguage = "ChineseSimplified";

  // The service; on first use it reads the tables of content/locale/ for
  // every language of the list (a broken table logs its error and is left
  // out, so its language falls back to the default texts).
  static Localization& Instance();

  // --- Languages -----------------------------------------------------------
  // The languages offered (names in the game's order). The default list is
  // the game's whole language list; SetAvailableLanguages replaces it and
  // raises onLanguagesChanged.
  const std::vector<std::string>& availableLanguages() const { return languages_; }
  void SetAvailableLanguages(std::vector<std::string> languages);
  // The list entry that equals `name` ignoring ASCII case ("english" ->
  // "English"); nothing for a name that is not in the list.
  std::optional<std::string> FindLanguage(std::string_view name) const;

  const std::string& currentLanguage() const { return current_; }
  // Switches to `language` (a list entry, case ignored). An unknown name
  // changes nothing, logs and returns false. Raises onLanguageChanged(old,
  // new) when the language really changes.
  bool SetCurrentLanguage(std::string_view language);
  // Whether the current language is written right to left (its table says
  // so; false while localization is inactive).
  bool isRightToLeft() const;
  bool HasTable(std::string_view language) const;

  // --- Active flag and following the device --------------------------------
  // Inactive: every text shows its default language text.
  bool active() const { return active_; }
  void SetActive(bool active);
  bool followDevice() const { return followDevice_; }
  // On: the language becomes the first of the device's preferred locales
  // that maps to a listed language (nothing changes when none does).
  void SetFollowDevice(bool follow);
  // The device's preferred locales, best first ("en_US", "zh_CN", "ar"):
  // SDL's list (on Linux from LANG, then LANGUAGE).
  static std::vector<std::string> DeviceLocales();
  // The listed language a locale names ("zh_TW" -> ChineseTraditional,
  // "zh" -> ChineseSimplified, "hi" -> Unknown, which stands for Hindi).
  std::optional<std::string> LanguageForLocale(std::string_view locale) const;

  // --- Texts ---------------------------------------------------------------
  // The text of `key` in the current language (the default language when
  // inactive or missing); null when no table has it.
  const std::string* Find(std::string_view key) const;
  // Whether the default table has `key` (every text has a default).
  bool HasKey(std::string_view key) const;
  // The same, or `fallback` when no table has it.
  std::string Get(std::string_view key, std::string_view fallback = {}) const;
  // Get, with "{0}", "{1}", ... replaced by `args` (inserted as given:
  // escape free text with EscapeRichText, engine/render/rich_text.h,
  // first when the text is rich).
  std::string Format(std::string_view key, const std::vector<std::string>& args,
                     std::string_view fallback = {}) const;
  static std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

  // --- Tables --------------------------------------------------------------
  // Reads one table from JSON text; false with `error` when it is malformed
  // (not an object, "texts" missing or holding a non-text). Replaces the
  // language's table.
  bool LoadTable(std::string_view json, std::string* error = nullptr);
  // Reads content/locale/<Language>.json for every listed language that has
  // a file; returns how many tables were read.
  int LoadContentTables();
  // Every key of `language`'s table (sorted).
  std::vector<std::string> Keys(std::string_view language) const;

  // Events. Listeners that reach scene objects capture Ref handles.
  UiEvent<const std::string&, const std::string&> onLanguageChanged;  // old, new
  UiEvent<bool> onActiveChanged;
  UiEvent<> onLanguagesChanged;

  // Counts every change of what texts read (language, active flag, tables):
  // a cache of a localized text is valid while this stays the same.
  uint64_t revision() const { return revision_; }

 private:
  Localization();
  struct Table {
    bool rightToLeft = false;
    std::map<std::string, std::string, std::less<>> texts;
  };
  const Table* TableOf(std::string_view language) const;
  void EnsureLoaded();
  void ResetState();

  std::vector<std::string> languages_;
  std::map<std::string, Table, std::less<>> tables_;
  std::string current_ = kDefaultLanguage;
  bool active_ = true;
  bool followDevice_ = false;
  bool loaded_ = false;
  uint64_t revision_ = 1;
};

}  // namespace engine
