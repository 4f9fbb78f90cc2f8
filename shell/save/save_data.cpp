/*
 * Holds the single SaveData instance and converts it to and from JSON. ToJson writes the fields in
 * a fixed order, and ParseSaveData reads them back on top of a base, so a missing key keeps the
 * base's value while a wrong type or range stops with an error. The Read helpers share one
 * convention: true for read or absent, false with the error text set. Language names are looked up
 * by enum value, so the list and the enum must stay in step.
 */
#include "shell/save/save_data.h"

#include <array>
#include <cctype>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/locale/game_languages.h"

namespace {

// The enum follows the game's language list, name for name.
constexpr const auto& kLanguageNames = engine::kGameLanguages;
// A language added to just one of the two fails the build here; the next checks pin two names to
// their enum positions.
static_assert(kLanguageNames.size() == kLanguageCount);
static_assert(kLanguageNames[static_cast<size_t>(Language::ChineseSimplified)] ==
              "ChineseSimplified");
static_assert(kLanguageNames[static_cast<size_t>(Language::Unknown)] == "Unknown");

using Json = nlohmann::ordered_json;

// The instance is built on the first call. SetInstance assigns into this same object, so
// references from Instance stay valid but see the new contents.
SaveData& Slot() {
  static SaveData data;
  return data;
}

bool ReadInt(const Json& object, const char* key, int& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_number_integer()) {
    error = std::string(key) + " is not a whole number";
    return false;
  }
  // The parser stores non-negative numbers as unsigned, and they are compared as such:
  // 18446744073709551615 read as long long would typically turn into -1 and pass the range test.
  if (it->is_number_unsigned()
          ? it->get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)
          : (it->get<long long>() < INT_MIN || it->get<long long>() > INT_MAX)) {
    error = std::string(key) + " is out of range";
    return false;
  }
  out = it->get<int>();
  return true;
}

bool ReadString(const Json& object, const char* key, std::string& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) {
    error = std::string(key) + " is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadDailyRewards(const Json& value, std::optional<Zenn_DailyRewardsSaveableData>& out,
                      std::string& error) {
  if (value.is_null()) {
    out.reset();
    return true;
  }
  if (!value.is_object()) {
    error = "dailyRewardsData is not an object";
    return false;
  }
  // Works on a copy of the current record, so an error further down leaves out unchanged and an
  // absent key keeps its earlier value.
  Zenn_DailyRewardsSaveableData data = out.value_or(Zenn_DailyRewardsSaveableData{});
  if (auto it = value.find("rewards"); it != value.end()) {
    if (!it->is_array()) {
      error = "dailyRewardsData.rewards is not a list";
      return false;
    }
    // A list in the file replaces the base's list instead of adding to it. Its order matters,
    // since the daily rewards match entries by position.
    data.rewards.clear();
    for (const Json& item : *it) {
      if (!item.is_object()) {
        error = "dailyRewardsData.rewards holds an entry that is not an object";
        return false;
      }
      Zenn_DailyRewardSaveableAttributes day;
      if (!ReadString(item, "name", day.name, error)) return false;
      if (auto c = item.find("isClaimed"); c != item.end()) {
        if (!c->is_boolean()) {
          error = "dailyRewardsData.rewards.isClaimed is not true or false";
          return false;
        }
        day.isClaimed = c->get<bool>();
      }
      data.rewards.push_back(std::move(day));
    }
  }
  if (!ReadString(value, "lastRewardClaimTime", data.lastRewardClaimTime, error)) return false;
  // The written form of "no data" reads back as no data, so a save round-trips.
  if (data.rewards.empty() && data.lastRewardClaimTime.empty()) {
    out.reset();
  } else {
    out = std::move(data);
  }
  return true;
}

}  // namespace

std::string_view LanguageName(Language language) {
  const int i = static_cast<int>(language);
  return i >= 0 && i < kLanguageCount ? kLanguageNames[static_cast<size_t>(i)] : std::string_view{};
}

// Ignores letter case, so "chinesesimplified" finds ChineseSimplified. The length test comes
// first, so both names can be indexed with the same k.
std::optional<Language> LanguageFromName(std::string_view name) {
  for (size_t i = 0; i < kLanguageNames.size(); ++i) {
    const std::string_view known = kLanguageNames[i];
    if (known.size() != name.size()) continue;
    bool same = true;
    // The casts to unsigned char are needed because tolower is undefined for negative char values,
    // which bytes above 127 can be.
    for (size_t k = 0; k < known.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(known[k])) ==
             std::tolower(static_cast<unsigned char>(name[k]));
    if (same) return static_cast<Language>(i);
  }
  return std::nullopt;
}

SaveData& SaveData::Instance() { return Slot(); }

void SaveData::SetInstance(SaveData data) { Slot() = std::move(data); }

std::string SaveData::ToJson() const {
  // Without a record this stays an empty list and the time an empty text, the form
  // ReadDailyRewards turns back into no record.
  Json rewards = Json::array();
  std::string lastClaim;
  if (dailyRewardsData) {
    for (const auto& day : dailyRewardsData->rewards)
      rewards.push_back(Json{{"name", day.name}, {"isClaimed", day.isClaimed}});
    lastClaim = dailyRewardsData->lastRewardClaimTime;
  }
  Json root;
  root["Level"] = Level;
  root["Coins"] = Coins;
  root["language"] = static_cast<int>(language);
  root["dailyRewardsData"] =
      Json{{"rewards", std::move(rewards)}, {"lastRewardClaimTime", lastClaim}};
  root["hashOfSaveData"] = hashOfSaveData;
  // Bad UTF-8 in a name is written as U+FFFD, so the file always parses.
  return root.dump(4, ' ', false, Json::error_handler_t::replace);
}

SaveParse ParseSaveData(std::string_view text, const SaveData& base) {
  SaveParse result;
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    result.error = "not JSON";
    return result;
  }
  if (!root.is_object()) {
    result.error = "not a JSON object";
    return result;
  }
  // All reads go into a copy of the base, which is moved into the result at the end, so a failure
  // midway hands over no half-read save.
  SaveData data = base;
  std::string& error = result.error;
  if (!ReadInt(root, "Level", data.Level, error) || !ReadInt(root, "Coins", data.Coins, error))
    return result;
  int language = static_cast<int>(data.language);
  if (!ReadInt(root, "language", language, error)) return result;
  // Checked as an int before the cast, so data.language only receives a value that has a name in
  // the list.
  if (language < 0 || language >= kLanguageCount) {
    error = "language " + std::to_string(language) + " is not a known language";
    return result;
  }
  data.language = static_cast<Language>(language);
  if (auto it = root.find("dailyRewardsData"); it != root.end())
    if (!ReadDailyRewards(*it, data.dailyRewardsData, error)) return result;
  // Records whether the key exists, because a missing digest leaves the base's text in place and
  // could not be told apart afterwards.
  result.digestPresent = root.contains("hashOfSaveData");
  if (!ReadString(root, "hashOfSaveData", data.hashOfSaveData, error)) return result;
  result.data = std::move(data);
  return result;
}
