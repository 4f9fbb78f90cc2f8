#pragma once
// The calendar daily reward: one reward per day in order, the next one
// claimable once 24 hours have passed since the last claim (whatever the
// calendar date), progress in the save file (SaveData.dailyRewardsData).
//
// A claim re-checks availability first and pays only an unclaimed day while
// a reward is available; with every day claimed nothing is available. A
// clock set back (now before the last claim) counts as no time passed.
// Claim times are ISO 8601 local time ("yyyy-MM-ddTHH:mm:ss"); a time that
// does not parse counts as the minimum date (logged), as for a new record.
// COINS days pay the amount truncated to a whole number; PLAYER days unlock
// "Formula Car 2" at index 1 and "Formula Car 5" at index 6 and nothing
// elsewhere (logged, and not shown as an unlock).
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class RewardType { COINS = 0, PLAYER = 1 };

struct Zenn_RewardItem {
  std::string day;
  std::string rewardName;
  RewardType rewardType = RewardType::COINS;
  float rewardAmount = 0.0f;
  bool claimed = false;
};

class Zenn_DailyRewards {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  std::vector<Zenn_RewardItem> rewards;
  int currentRewardDay = 0;
  bool isRewardAvailable = false;
  // "Now"; the device clock unless a test or the debug tools set another.
  Clock now = [] { return std::chrono::system_clock::now(); };

  // The days of content/shell/daily_rewards.json (warnings for days that
  // would grant nothing); empty, with an error, when the file is bad.
  static std::vector<Zenn_RewardItem> LoadConfig(const std::string& text);
  static std::vector<Zenn_RewardItem> ShippedConfig();

  // Creation: the saved progress copied into the days, or built from them
  // and saved when there is none.
  void LocalLoadDailyRewardsData();
  void LocalSaveDailyRewardsData();
  void CheckForAvailebleReward();
  // Pays the current day if it may be paid; the collect panel's text
  // ("你获得500 Coins", "你解锁了Formula Car 2"), or nothing when it was not
  // paid.
  std::optional<std::string> ClaimReward();
  // "获取你的奖励!" when a reward is available, else the countdown
  // "COME BACK IN h:m:s FOR YOUR NEXT REWARD".
  std::string TimeDueText() const;
  // A card's reward text: amount and name for COINS, the name for PLAYER.
  static std::string RewardText(const Zenn_RewardItem& item);

  static std::string FormatLocal(std::chrono::system_clock::time_point time);
  static std::optional<std::chrono::system_clock::time_point> ParseLocal(const std::string& text);

 private:
  // The last claim; nothing for a new record (the minimum date) or a time
  // that does not parse.
  std::optional<std::chrono::system_clock::time_point> LastClaim() const;
};
