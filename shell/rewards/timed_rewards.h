#pragma once
// The menu's second daily reward, the timed package: a list of rewards
// (content/shell/timed_rewards.json: `unit`, `reward`, per day from 1).
// Progress is in the preference store: "LastReward" (the last claimed day),
// "LastRewardTime" (round-trip UTC text, "2027-01-05T02:30:00.0000000Z") and
// "DebugTime" (an hour offset for the debug tools), each with "_<id>" when
// the configured `instanceId` is not 0.
//
// On evaluation, with no stored time day 1 is available; otherwise the whole
// days since the last claim (plus the offset; a clock set back counts as no
// time) decide: 0 nothing, 1 the day after the last claimed one (day 1 after
// the last day), 2 or more day 1 with `resetPrize`, else the next day too.
// A claim pays only the available day, once:
//   day 7 stores 1 under "Formula Car 5", day 2 under "Formula Car 3",
//   any other day adds its amount to the currency;
// and tells "You got 500 Coins!" ("You got Coins!" below 1).
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TimedReward {
  std::string unit;
  int reward = 0;
};

class TimedRewards {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  std::vector<TimedReward> rewards;
  int instanceId = 0;
  bool resetPrize = true;
  Clock now = [] { return std::chrono::system_clock::now(); };
  // Raised after a claim that paid currency (the menu refreshes its label).
  std::function<void()> onCurrencyChanged;

  // The shipped list; empty with an error when the file is bad.
  static TimedRewards LoadConfig(const std::string& text);
  static TimedRewards Shipped();

  // The day that may be claimed now (1-based), or 0.
  int AvailableReward() const;
  // Claims the available day; the panel's text, or nothing (logged) when no
  // day is available.
  std::optional<std::string> ClaimPrize();
  // The stored key for `name` ("LastReward", "LastReward_3").
  std::string Key(const std::string& name) const;

  static std::string FormatRoundTrip(std::chrono::system_clock::time_point t);
  static std::optional<std::chrono::system_clock::time_point> ParseRoundTrip(
      const std::string& text);

 private:
  std::string OnClaimPrize(int day);
};
