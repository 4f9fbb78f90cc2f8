/*
 * Runs a sequence of daily rewards whose progress lives in the shared SaveData. LoadConfig
 * supplies the days, and LocalLoadDailyRewardsData then copies the saved claimed flags onto them
 * by position. CheckForAvailebleReward picks the first unclaimed day and sets isRewardAvailable,
 * which TimeDueText reads without checking again. ClaimReward repeats the check, pays, marks the
 * day, stamps the time and saves. A missed day does not reset the sequence, and a long absence
 * still gives one reward per claim.
 */
#include "shell/rewards/zenn_daily_rewards.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "race/core/player_data.h"
#include "shell/save/zenn_save_load.h"

namespace {

using std::chrono::system_clock;

std::string Shortest(float value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// The vehicle a PLAYER day unlocks at this index, if any.
const char* UnlockAt(int index) {
  if (index == 1) return "Formula Car 2";
  if (index == 6) return "Formula Car 5";
  return nullptr;
}

// Creates the record on first use, with no days and the minimum time, so callers can always write
// through the reference. It points into the SaveData instance and should not be kept across a
// replacement of dailyRewardsData.
Zenn_DailyRewardsSaveableData& Saved() {
  SaveData& save = SaveData::Instance();
  if (!save.dailyRewardsData)
    save.dailyRewardsData =
        Zenn_DailyRewardsSaveableData{{}, Zenn_DailyRewardsSaveableData::kMinimumTime};
  return *save.dailyRewardsData;
}

}  // namespace

std::vector<Zenn_RewardItem> Zenn_DailyRewards::LoadConfig(const std::string& text) {
  std::vector<Zenn_RewardItem> days;
  const auto root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object() || !root.contains("days") || !root["days"].is_array()) {
    engine::Log::Error("shell/daily_rewards.json: expected an object with a list \"days\"");
    return days;
  }
  for (const auto& d : root["days"]) {
    if (!d.is_object() || !d.value("day", nlohmann::json()).is_string() ||
        !d.value("rewardName", nlohmann::json()).is_string() ||
        !d.value("rewardAmount", nlohmann::json()).is_number() ||
        !d.value("rewardType", nlohmann::json()).is_string()) {
      engine::Log::Error("shell/daily_rewards.json: day " + std::to_string(days.size() + 1) +
                         " needs day, rewardName, rewardType and rewardAmount");
      // A bad day discards the days already read too, because a day's index decides both its saved
      // flag and its unlock.
      return {};
    }
    Zenn_RewardItem item;
    item.day = d["day"].get<std::string>();
    item.rewardName = d["rewardName"].get<std::string>();
    item.rewardAmount = d["rewardAmount"].get<float>();
    const std::string type = d["rewardType"].get<std::string>();
    if (type == "COINS") {
      item.rewardType = RewardType::COINS;
      // The upper bound keeps the later cast to int in ClaimReward within range. The negated form
      // would also reject NaN, which fails both comparisons.
      if (!(item.rewardAmount >= 0.0f && item.rewardAmount < 2147483520.0f)) {
        engine::Log::Error("shell/daily_rewards.json: " + item.day + " has an amount out of range");
        return {};
      }
    } else if (type == "PLAYER") {
      item.rewardType = RewardType::PLAYER;
      // The day is not in the list yet, so days.size() is its own index. A mismatch is only
      // logged: the day still loads, and ClaimReward goes by the index, not by the name.
      const char* unlock = UnlockAt(static_cast<int>(days.size()));
      if (!unlock || item.rewardName != unlock)
        engine::Log::Warning(
            "shell/daily_rewards.json: " + item.day + " is a PLAYER day that unlocks " +
            (unlock ? std::string(unlock) + ", not " + item.rewardName : "nothing"));
    } else {
      engine::Log::Error("shell/daily_rewards.json: " + item.day + " has the unknown type " + type);
      return {};
    }
    days.push_back(std::move(item));
  }
  return days;
}

std::vector<Zenn_RewardItem> Zenn_DailyRewards::ShippedConfig() {
  auto text = engine::Resources::ReadContentFile("shell/daily_rewards.json");
  if (!text) {
    engine::Log::Error("content/shell/daily_rewards.json is missing");
    return {};
  }
  return LoadConfig(*text);
}

// Writes local time with no zone, cut to whole seconds. ParseLocal reads it back using the
// device's zone at that moment.
std::string Zenn_DailyRewards::FormatLocal(system_clock::time_point time) {
  const std::time_t t = system_clock::to_time_t(time);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  return text;
}

std::optional<system_clock::time_point> Zenn_DailyRewards::ParseLocal(const std::string& text) {
  int y, mo, d, h, mi, s;
  char sep;
  // The separator is read as any character and checked afterwards, so "2027-01-05T02:30:00" and
  // "2027-01-05 02:30:00" both parse.
  if (std::sscanf(text.c_str(), "%d-%d-%d%c%d:%d:%d", &y, &mo, &d, &sep, &h, &mi, &s) != 7)
    return std::nullopt;
  if ((sep != 'T' && sep != ' ') || y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 ||
      h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // -1 makes mktime work out whether daylight saving applies on that date; 0 would treat a summer
  // time as standard time.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return system_clock::from_time_t(t);
}

std::optional<system_clock::time_point> Zenn_DailyRewards::LastClaim() const {
  const std::string& text = Saved().lastRewardClaimTime;
  if (text.empty() || text == Zenn_DailyRewardsSaveableData::kMinimumTime) return std::nullopt;
  auto parsed = ParseLocal(text);
  if (!parsed)
    engine::Log::Warning("The last daily reward time '" + text +
                         "' does not read as a time: taken as never");
  return parsed;
}

void Zenn_DailyRewards::LocalLoadDailyRewardsData() {
  Zenn_DailyRewardsSaveableData& saved = Saved();
  if (!saved.rewards.empty()) {
    // Flags are matched by position, and the saved names are not compared. Days beyond the saved
    // list keep the flag they already have.
    for (size_t i = 0; i < rewards.size() && i < saved.rewards.size(); ++i)
      rewards[i].claimed = saved.rewards[i].isClaimed;
    return;
  }
  for (const auto& r : rewards) saved.rewards.push_back({r.day, r.claimed});
  Zenn_SaveLoad::SaveProgress();
}

void Zenn_DailyRewards::LocalSaveDailyRewardsData() {
  Zenn_DailyRewardsSaveableData& saved = Saved();
  // Grows the saved list but does not shrink it: with 10 saved entries and 7 configured days, the
  // last 3 entries survive.
  saved.rewards.resize(std::max(saved.rewards.size(), rewards.size()));
  for (size_t i = 0; i < rewards.size(); ++i)
    saved.rewards[i] = {rewards[i].day, rewards[i].claimed};
  Zenn_SaveLoad::SaveProgress();
}

void Zenn_DailyRewards::CheckForAvailebleReward() {
  long long days = 0;
  if (auto last = LastClaim()) {
    // A clock set back counts as no time passed.
    const auto elapsed = now() - *last;
    // Whole hours divided by 24: 23 h 59 min gives 0 days, and 47 hours gives 1.
    days = elapsed.count() > 0
               ? std::chrono::duration_cast<std::chrono::hours>(elapsed).count() / 24
               : 0;
  } else {
    // With no usable last claim, one day counts as passed, so the first reward is open at once.
    days = 1;
  }
  bool unclaimed = false;
  // Stops at the first unclaimed day, which keeps the claims in order. With all days claimed,
  // currentRewardDay keeps its old value and unclaimed stays false.
  for (size_t i = 0; i < rewards.size(); ++i) {
    if (!rewards[i].claimed) {
      currentRewardDay = static_cast<int>(i);
      unclaimed = true;
      break;
    }
  }
  isRewardAvailable = unclaimed && days > 0;
  engine::Log::Info("DAYS PASSED ==== " + std::to_string(days) +
                    "  --- isRewardAvailable = " + (isRewardAvailable ? "True" : "False"));
}

std::optional<std::string> Zenn_DailyRewards::ClaimReward() {
  CheckForAvailebleReward();
  if (!isRewardAvailable || currentRewardDay < 0 ||
      currentRewardDay >= static_cast<int>(rewards.size()) ||
      rewards[static_cast<size_t>(currentRewardDay)].claimed) {
    engine::Log::Warning("No daily reward to claim now");
    return std::nullopt;
  }
  Zenn_RewardItem& item = rewards[static_cast<size_t>(currentRewardDay)];
  std::string info;
  if (item.rewardType == RewardType::COINS) {
    // The fraction is dropped, so an amount of 500.7 pays 500.
    PlayerData::AddCurrency(static_cast<int>(std::trunc(item.rewardAmount)));
    info = "你获得" + Shortest(item.rewardAmount) + " " + item.rewardName;
  } else if (const char* unlock = UnlockAt(currentRewardDay)) {
    engine::PlayerPrefs::SetInt(unlock, 1);
    engine::PlayerPrefs::Save();
    info = "你解锁了" + item.rewardName;
  } else {
    // A PLAYER day at an index without an unlock is still marked and stamped below, so it uses up
    // its turn and the sequence moves on to the next day.
    engine::Log::Warning("Daily reward " + item.day + " (" + item.rewardName +
                         ") grants nothing at this day");
    info = item.rewardName;
  }
  item.claimed = true;
  // The new time must be in the record before the save below writes it; from then on the next
  // check counts 0 days until 24 hours have passed.
  Saved().lastRewardClaimTime = FormatLocal(now());
  LocalSaveDailyRewardsData();
  isRewardAvailable = false;
  return info;
}

std::string Zenn_DailyRewards::TimeDueText() const {
  if (isRewardAvailable) return "获取你的奖励!";
  auto last = LastClaim();
  long long left = 0;
  if (last) {
    const auto due = *last + std::chrono::hours(24);
    // One hour after a claim 82800 seconds are left, shown as 23:0:0; the parts are not padded
    // with zeros. Without a last claim, left stays 0.
    left = std::chrono::duration_cast<std::chrono::seconds>(due - now()).count();
  }
  if (left < 0) left = 0;
  if (left > 24 * 3600) left = 24 * 3600;  // a clock set back shows at most a whole day
  return "COME BACK IN " + std::to_string(left / 3600) + ":" + std::to_string(left / 60 % 60) +
         ":" + std::to_string(left % 60) + " FOR YOUR NEXT REWARD";
}

std::string Zenn_DailyRewards::RewardText(const Zenn_RewardItem& item) {
  return item.rewardType == RewardType::COINS ? Shortest(item.rewardAmount) + " " + item.rewardName
                                              : item.rewardName;
}
