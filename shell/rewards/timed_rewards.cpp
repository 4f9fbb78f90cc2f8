/*
 * Decides which day of a reward list can be claimed and pays it, keeping progress in the player
 * preferences. LoadConfig fills the list, AvailableReward compares the stored claim time with the
 * clock, and ClaimPrize records the claim before OnClaimPrize hands out the reward. Times are
 * stored as UTC text, so FormatRoundTrip and ParseRoundTrip have to agree on the format. Days
 * count from 1, and 0 means nothing to claim.
 */
#include "shell/rewards/timed_rewards.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "race/core/player_data.h"

using std::chrono::system_clock;

TimedRewards TimedRewards::LoadConfig(const std::string& text) {
  TimedRewards out;
  // With exceptions off, broken JSON yields a discarded value, which then fails the is_object test
  // below.
  const auto root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object() || !root.contains("rewards") || !root["rewards"].is_array()) {
    engine::Log::Error("shell/timed_rewards.json: expected an object with a list \"rewards\"");
    return out;
  }
  if (root.contains("instanceId") && root["instanceId"].is_number_integer())
    out.instanceId = root["instanceId"].get<int>();
  if (root.contains("resetPrize") && root["resetPrize"].is_boolean())
    out.resetPrize = root["resetPrize"].get<bool>();
  for (const auto& r : root["rewards"]) {
    // A missing key reads as null here and fails the type test, so the direct lookups that follow
    // only run on keys that exist.
    if (!r.is_object() || !r.value("unit", nlohmann::json()).is_string() ||
        !r.value("reward", nlohmann::json()).is_number_integer() ||
        r["reward"].get<long long>() < 0 || r["reward"].get<long long>() > 1000000000) {
      engine::Log::Error("shell/timed_rewards.json: reward " +
                         std::to_string(out.rewards.size() + 1) +
                         " needs a unit and a whole amount from 0 to 1000000000");
      // One bad entry empties the whole list; skipping it would move the later rewards to earlier
      // days.
      out.rewards.clear();
      return out;
    }
    out.rewards.push_back({r["unit"].get<std::string>(), r["reward"].get<int>()});
  }
  return out;
}

TimedRewards TimedRewards::Shipped() {
  auto text = engine::Resources::ReadContentFile("shell/timed_rewards.json");
  if (!text) {
    engine::Log::Error("content/shell/timed_rewards.json is missing");
    return {};
  }
  return LoadConfig(*text);
}

std::string TimedRewards::Key(const std::string& name) const {
  return instanceId == 0 ? name : name + "_" + std::to_string(instanceId);
}

std::string TimedRewards::FormatRoundTrip(system_clock::time_point t) {
  const std::time_t s = system_clock::to_time_t(t);
  std::tm tm{};
  ::gmtime_r(&s, &tm);
  char text[40];
  // The fraction is fixed text: anything below a whole second is dropped.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.0000000Z", &tm);
  return text;
}

std::optional<system_clock::time_point> TimedRewards::ParseRoundTrip(const std::string& text) {
  int y, mo, d, h, mi, s;
  int used = 0;
  // %n stores how many characters were read and does not add to the result, hence 6. For
  // "2027-01-05T02:30:00.0000000Z" it stores 19, leaving ".0000000Z"; the digits are skipped and
  // "Z" must remain.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
    return std::nullopt;
  std::string rest = text.substr(static_cast<size_t>(used));
  if (!rest.empty() && rest[0] == '.') {
    size_t i = 1;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i;
    rest = rest.substr(i);
  }
  if (rest != "Z" || y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 ||
      s > 60 || h < 0 || mi < 0 || s < 0)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // timegm reads the fields as UTC, matching gmtime_r in FormatRoundTrip, so the device's time
  // zone has no effect.
  return system_clock::from_time_t(::timegm(&tm));
}

int TimedRewards::AvailableReward() const {
  if (rewards.empty()) return 0;
  const int count = static_cast<int>(rewards.size());
  const std::string stored = engine::PlayerPrefs::GetString(Key("LastRewardTime"), "");
  if (stored.empty()) return 1;
  const auto last = ParseRoundTrip(stored);
  if (!last) {
    engine::Log::Warning("The timed reward's last claim time '" + stored +
                         "' does not read as a time: taken as never");
    return 1;
  }
  // Partial hours are cut off, so 23 h 59 min counts as 23 hours and still 0 days.
  const long long hours = std::chrono::duration_cast<std::chrono::hours>(now() - *last).count() +
                          engine::PlayerPrefs::GetInt(Key("DebugTime"), 0);
  // A clock set back counts as no time passed.
  const long long days = hours > 0 ? hours / 24 : 0;
  if (days == 0) return 0;
  if (days >= 2 && resetPrize) return 1;
  const int lastDay = engine::PlayerPrefs::GetInt(Key("LastReward"), 0);
  // With 7 rewards, 30 hours after claiming day 3 gives day 4, and after day 7 gives day 1 again.
  // A negative stored day also restarts at 1.
  return lastDay >= count || lastDay < 0 ? 1 : lastDay + 1;
}

std::optional<std::string> TimedRewards::ClaimPrize() {
  const int day = AvailableReward();
  if (day == 0) {
    engine::Log::Error("Error! The player is trying to claim the same reward twice.");
    return std::nullopt;
  }
  // Day and time are stored before paying, so a second call right after finds 0 whole days and
  // pays nothing, unless "DebugTime" adds 24 hours or more.
  engine::PlayerPrefs::SetInt(Key("LastReward"), day);
  engine::PlayerPrefs::SetString(Key("LastRewardTime"), FormatRoundTrip(now()));
  engine::PlayerPrefs::Save();
  return OnClaimPrize(day);
}

std::string TimedRewards::OnClaimPrize(int day) {
  // AvailableReward has kept the day between 1 and the list size, so day - 1 is a valid index.
  const TimedReward& r = rewards[static_cast<size_t>(day - 1)];
  engine::Log::Info("Reward Taken of " + std::to_string(day));
  // These two days set a preference flag instead of adding currency, so onCurrencyChanged is not
  // raised for them.
  if (day == 7 || day == 2) {
    engine::PlayerPrefs::SetInt(day == 7 ? "Formula Car 5" : "Formula Car 3", 1);
    engine::PlayerPrefs::Save();
  } else {
    PlayerData::AddCurrency(r.reward);
    if (onCurrencyChanged) onCurrencyChanged();
  }
  return r.reward < 1 ? "You got " + r.unit + "!"
                      : "You got " + std::to_string(r.reward) + " " + r.unit + "!";
}
