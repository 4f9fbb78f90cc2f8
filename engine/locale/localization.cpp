/*
 * Keeps one string table per language in memory and answers key lookups from the current table,
 * then from the default one. Instance() creates the service and makes sure the tables are loaded
 * before handing it out. Changes to the language, the active flag, the list or a table raise
 * revision_, and the setters do so before they invoke their event, so listeners already see the
 * new state. Device locales are turned into names of the list and then go through
 * SetCurrentLanguage like any other choice.
 */
#include "engine/locale/localization.h"

#include <SDL.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/locale/game_languages.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

// The game's language list as the service keeps it.
std::vector<std::string> GameLanguages() { return {kGameLanguages.begin(), kGameLanguages.end()}; }

// ISO 639-1 codes of the listed languages ("zh" is handled apart).
struct LocaleCode {
  const char* code;
  const char* language;
};
// Several codes may share one language, such as "nb", "nn" and "no", but each code appears once,
// so the order of the rows doesn't matter.
constexpr LocaleCode kCodes[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
    {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
    {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
    {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},    {"hi", "Unknown"},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // Only ASCII letters are folded ('E' is 69, plus 32 gives 101, 'e'); bytes of multi-byte UTF-8
    // characters must match exactly.
    if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
  }
  return true;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

}  // namespace

Localization::Localization() : languages_(GameLanguages()) {}

Localization& Localization::Instance() {
  // Created once and reset rather than deleted when the service callback runs, so references to it
  // stay valid across a reset.
  static Localization* instance = [] {
    auto* l = new Localization();
    EngineContext::RegisterService(l, [l] { l->ResetState(); });
    return l;
  }();
  // Has to run on each call, not just at creation: ResetState clears loaded_, and the next use
  // must read the tables again.
  instance->EnsureLoaded();
  return *instance;
}

void Localization::ResetState() {
  languages_ = GameLanguages();
  tables_.clear();
  current_ = kDefaultLanguage;
  active_ = true;
  followDevice_ = false;
  loaded_ = false;
  // Counts on instead of returning to 1, so a cache filled before the reset can't match a revision
  // reached after it.
  ++revision_;
  onLanguageChanged.RemoveAllListeners();
  onActiveChanged.RemoveAllListeners();
  onLanguagesChanged.RemoveAllListeners();
}

void Localization::EnsureLoaded() {
  if (loaded_) return;
  // Set before loading and whatever the outcome, so missing or broken files aren't tried again on
  // every Instance() call.
  loaded_ = true;
  LoadContentTables();
}

// Touches neither current_ nor the tables: a current language that is absent from the new list
// stays current, and a new name has no table until one is loaded for it.
void Localization::SetAvailableLanguages(std::vector<std::string> languages) {
  languages_ = std::move(languages);
  ++revision_;
  onLanguagesChanged.Invoke();
}

std::optional<std::string> Localization::FindLanguage(std::string_view name) const {
  for (const std::string& l : languages_)
    if (SameIgnoringCase(l, name)) return l;
  return std::nullopt;
}

bool Localization::SetCurrentLanguage(std::string_view language) {
  const std::optional<std::string> found = FindLanguage(language);
  if (!found) {
    Log::Warning("Unknown language \"" + std::string(language) + "\": keeping " + current_);
    return false;
  }
  if (*found == current_) return true;
  // Copied because current_ is overwritten before the listeners run, and they are given both
  // names.
  const std::string old = current_;
  current_ = *found;
  ++revision_;
  onLanguageChanged.Invoke(old, current_);
  return true;
}

bool Localization::isRightToLeft() const {
  if (!active_) return false;
  const Table* t = TableOf(current_);
  return t && t->rightToLeft;
}

bool Localization::HasTable(std::string_view language) const { return TableOf(language); }

void Localization::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  ++revision_;
  onActiveChanged.Invoke(active_);
}

// The locales are read once, during this call. With "eo" and then "fr_CA" as preferences, "eo" has
// no entry in kCodes, so French is chosen if it is listed.
void Localization::SetFollowDevice(bool follow) {
  followDevice_ = follow;
  if (!follow) return;
  for (const std::string& locale : DeviceLocales())
    if (const std::optional<std::string> language = LanguageForLocale(locale)) {
      SetCurrentLanguage(*language);
      return;
    }
}

std::vector<std::string> Localization::DeviceLocales() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  // SDL ends the array with an entry whose language is null; the country may be null in any entry.
  // The array is released with a single SDL_free, after the names have been copied.
  for (const SDL_Locale* l = locales; l->language; ++l) {
    std::string name = l->language;
    if (l->country) name += std::string("_") + l->country;
    out.push_back(std::move(name));
  }
  SDL_free(locales);
  return out;
}

// "en_US.UTF-8" loses its encoding, becomes "en_us" and splits into code "en" and rest "us".
// Without a separator the whole string is the code and the rest is empty.
std::optional<std::string> Localization::LanguageForLocale(std::string_view locale) const {
  // "zh_Hant_TW", "zh-TW", "en_US.UTF-8": the language code, then script or region.
  const std::string lower = Lower(locale.substr(0, locale.find('.')));
  const size_t sep = lower.find_first_of("_-");
  const std::string code = lower.substr(0, sep);
  const std::string rest = sep == std::string::npos ? "" : lower.substr(sep + 1);
  std::string language;
  if (code == "zh") {
    // The script is searched for anywhere in the rest, but a region must be the whole rest:
    // "zh_Hant_TW" and "zh_TW" are traditional, while "zh_Hans_HK" leaves "hans_hk" and is
    // simplified.
    const bool traditional =
        rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo";
    language = traditional ? "ChineseTraditional" : "ChineseSimplified";
  } else {
    for (const LocaleCode& c : kCodes)
      if (code == c.code) language = c.language;
  }
  if (language.empty()) return std::nullopt;
  // Goes through the list, so a known code whose language isn't currently offered gives nothing.
  return FindLanguage(language);
}

// Matches case exactly, unlike FindLanguage. SetCurrentLanguage stores the list's spelling, not
// the caller's, so that current_ can be used as a key here.
const Localization::Table* Localization::TableOf(std::string_view language) const {
  const auto it = tables_.find(language);
  return it == tables_.end() ? nullptr : &it->second;
}

// The pointer leads into the table and is valid only until that table is replaced or the service
// is reset. An empty text counts as found and isn't replaced by the default one.
const std::string* Localization::Find(std::string_view key) const {
  if (active_)
    if (const Table* t = TableOf(current_)) {
      const auto it = t->texts.find(key);
      if (it != t->texts.end()) return &it->second;
    }
  if (const Table* t = TableOf(kDefaultLanguage)) {
    const auto it = t->texts.find(key);
    if (it != t->texts.end()) return &it->second;
  }
  return nullptr;
}

// Looks only in the default table, so a key that exists just in the current language gives false
// here even though Find returns its text.
bool Localization::HasKey(std::string_view key) const {
  const Table* t = TableOf(kDefaultLanguage);
  return t && t->texts.find(key) != t->texts.end();
}

std::string Localization::Get(std::string_view key, std::string_view fallback) const {
  const std::string* text = Find(key);
  return text ? *text : std::string(fallback);
}

std::string Localization::Format(std::string_view key, const std::vector<std::string>& args,
                                 std::string_view fallback) const {
  const std::string* text = Find(key);
  return FormatText(text ? std::string_view(*text) : fallback, args);
}

// "Lap {0}/{1}" with "2" and "5" gives "Lap 2/5". Scanning continues in the pattern after the
// placeholder, so braces inside an argument are not expanded.
std::string Localization::FormatText(std::string_view pattern,
                                     const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  size_t i = 0;
  while (i < pattern.size()) {
    // "{N}" with N a listed argument; anything else is kept as written.
    if (pattern[i] == '{') {
      size_t k = i + 1;
      size_t n = 0;
      // k - i runs from 1 to 3, so at most three digits are read and n stays below 1000. A fourth
      // digit then fails the test for '}' and the placeholder is kept as text.
      while (k < pattern.size() && k - i <= 3 && pattern[k] >= '0' && pattern[k] <= '9')
        n = n * 10 + static_cast<size_t>(pattern[k++] - '0');
      if (k > i + 1 && k < pattern.size() && pattern[k] == '}' && n < args.size()) {
        out += args[n];
        i = k + 1;
        continue;
      }
    }
    out.push_back(pattern[i++]);
  }
  return out;
}

bool Localization::LoadTable(std::string_view json, std::string* error) {
  auto fail = [&](std::string what) {
    if (error) *error = std::move(what);
    return false;
  };
  // With exceptions turned off, a syntax error comes back as a discarded value instead of being
  // thrown.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
  const auto language = root.find("language");
  if (language == root.end() || !language->is_string()) return fail("\"language\" missing");
  const auto texts = root.find("texts");
  if (texts == root.end() || !texts->is_object()) return fail("\"texts\" missing");
  // Filled apart from tables_, so a bad entry halfway through leaves the language's previous table
  // intact.
  Table table;
  if (const auto rtl = root.find("rightToLeft"); rtl != root.end()) {
    if (!rtl->is_boolean()) return fail("\"rightToLeft\" is not true or false");
    table.rightToLeft = rtl->get<bool>();
  }
  for (const auto& [key, value] : texts->items()) {
    if (!value.is_string()) return fail("texts." + key + " is not a text");
    table.texts.emplace(key, value.get<std::string>());
  }
  // The name inside the JSON decides which table is replaced, not the file it came from, and it
  // isn't checked against languages_.
  tables_[language->get<std::string>()] = std::move(table);
  ++revision_;
  return true;
}

int Localization::LoadContentTables() {
  int count = 0;
  for (const std::string& language : languages_) {
    const std::string relative = "locale/" + language + ".json";
    const std::optional<std::string> path = Resources::ContentPath(relative);
    if (!path) continue;
    const std::optional<std::string> text = Resources::ReadFile(*path);
    if (!text) continue;
    std::string error;
    if (LoadTable(*text, &error))
      ++count;
    else
      Log::Error(*path + ": " + error);
  }
  return count;
}

std::vector<std::string> Localization::Keys(std::string_view language) const {
  std::vector<std::string> keys;
  if (const Table* t = TableOf(language))
    for (const auto& [key, text] : t->texts) keys.push_back(key);
  return keys;
}

}  // namespace engine
