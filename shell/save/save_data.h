#pragma once
// The shell's save record (SavedGame.json): the shell counters, the chosen
// language and the calendar daily-reward progress. One instance for the
// process, SaveData::Instance(); Zenn_SaveLoad reads and writes it.
//
// The file is the record as pretty JSON (4-space indents, LF, UTF-8 without
// BOM), fields in this order:
//   Level, Coins, language (its integer value), dailyRewardsData
//   {rewards: [{name, isClaimed}...], lastRewardClaimTime}, hashOfSaveData.
// No daily-reward data is written as {"rewards": [], "lastRewardClaimTime": ""}
// and reads back as none.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The language values stored in the save file (Unknown stands for Hindi).
enum class Language {
  Afrikaans = 0,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42
};
constexpr int kLanguageCount = 43;

// The enum's name ("ChineseSimplified"); "" for a value out of range.
std::string_view LanguageName(Language language);
// The language of a name, ignoring case ("english" -> English).
std::optional<Language> LanguageFromName(std::string_view name);

struct Zenn_DailyRewardSaveableAttributes {
  std::string name;
  bool isClaimed = false;
  bool operator==(const Zenn_DailyRewardSaveableAttributes&) const = default;
};

struct Zenn_DailyRewardsSaveableData {
  std::vector<Zenn_DailyRewardSaveableAttributes> rewards;
  // ISO 8601 local time "yyyy-MM-ddTHH:mm:ss"; kMinimumTime for a new record.
  std::string lastRewardClaimTime;
  static constexpr const char* kMinimumTime = "0001-01-01T00:00:00";
  bool operator==(const Zenn_DailyRewardsSaveableData&) const = default;
};

struct SaveData {
  int Level = 1;
  int Coins = 0;
  Language language = Language::ChineseSimplified;
  std::optional<Zenn_DailyRewardsSaveableData> dailyRewardsData;
  std::string hashOfSaveData;

  bool operator==(const SaveData&) const = default;

  // The process's record (a default one until the splash replaces it).
  static SaveData& Instance();
  static void SetInstance(SaveData data);

  // The file text of this record, exactly as written and as the digest reads it.
  std::string ToJson() const;
};

// What reading a file's text gave: the record, or why it could not be used.
struct SaveParse {
  std::optional<SaveData> data;
  std::string error;  // set when data is empty
  bool digestPresent = false;
};

// Reads file text over `base` (fields absent from the text keep base's
// values, as the loader wants). Not JSON, not an object, or a field of the
// wrong type or range is an error; unknown fields are ignored.
SaveParse ParseSaveData(std::string_view text, const SaveData& base);
