// The calendar daily reward: a day every 24 hours, paid once, progress in
// the save file, and a clock set back earns nothing.
#include "shell/rewards/zenn_daily_rewards.h"

#include <gtest/gtest.h>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "race/core/player_data.h"
#include "shell/save/zenn_save_load.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/support/engine_test.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

// Runs the seven-day calendar on a test clock with a save file in a temporary directory. The
// claimed days and the last claim time live in the process-wide SaveData, which each calendar
// reads when it loads, so a second calendar carries on where the first stopped.
// CheckForAvailebleReward compares that time with the clock and sets the flag and day, and
// ClaimReward pays the day and records it.
class DailyRewardsTest : public EngineTest {
 protected:
  void SetUp() override {
    // Must come before LoadProgress, which would otherwise look for the save file outside the
    // temporary directory.
    engine::DataDirectory::SetOverride(dir_.path());
    PlayerData::SaveCurrency();
    SaveData::SetInstance(SaveData{});
    Zenn_SaveLoad::LoadProgress();
    clock_ = *Zenn_DailyRewards::ParseLocal("2027-01-04T10:00:00");
  }
  // A calendar as the menu makes it, on the test's clock.
  Zenn_DailyRewards Calendar() {
    Zenn_DailyRewards c;
    c.rewards = Zenn_DailyRewards::ShippedConfig();
    // Captures the fixture, not the local calendar, so the clock keeps working in the object that
    // is returned.
    c.now = [this] { return clock_; };
    // Comes after the rewards are set, because loading marks the stored claims on that list.
    c.LocalLoadDailyRewardsData();
    return c;
  }

  test::TempDir dir_;
  system_clock::time_point clock_;
};

TEST_F(DailyRewardsTest, DayOneAtOnceThenADayAfter24HoursAndTheProgressIsSaved) {
  Zenn_DailyRewards c = Calendar();
  ASSERT_EQ(c.rewards.size(), 7u);
  c.CheckForAvailebleReward();
  EXPECT_TRUE(c.isRewardAvailable);
  EXPECT_EQ(c.TimeDueText(), "获取你的奖励!");
  EXPECT_EQ(c.ClaimReward(), "你获得500 Coins");
  EXPECT_EQ(PlayerData::currency, 500);
  // Hours, minutes and seconds are written without leading zeros, so a full day reads 24:0:0.
  EXPECT_EQ(c.TimeDueText(), "COME BACK IN 24:0:0 FOR YOUR NEXT REWARD");
  EXPECT_EQ(c.ClaimReward(), std::nullopt) << "a double claim pays once";
  EXPECT_EQ(PlayerData::currency, 500);

  clock_ += 23h;
  c.CheckForAvailebleReward();
  EXPECT_FALSE(c.isRewardAvailable);
  EXPECT_EQ(c.TimeDueText(), "COME BACK IN 1:0:0 FOR YOUR NEXT REWARD");
  // Makes exactly 24 hours since the claim: the limit itself already counts as a day.
  clock_ += 1h;
  // The next start reads the progress back from the file.
  SaveData::SetInstance(SaveData{});
  // The instance was just emptied, so the claimed day found below can only come from the file.
  ASSERT_EQ(Zenn_SaveLoad::LoadProgress(), SaveLoadResult::Loaded);
  Zenn_DailyRewards again = Calendar();
  EXPECT_TRUE(again.rewards[0].claimed);
  again.CheckForAvailebleReward();
  EXPECT_TRUE(again.isRewardAvailable);
  // Days are indexed from 0, so 1 is the second day.
  EXPECT_EQ(again.currentRewardDay, 1);
  EXPECT_EQ(again.ClaimReward(), "你解锁了Formula Car 2");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Formula Car 2"), 1);
}

TEST_F(DailyRewardsTest, AClockSetBackEarnsNothing) {
  Zenn_DailyRewards c = Calendar();
  ASSERT_TRUE(c.ClaimReward());
  for (auto back : {-24h, -48h, -24h * 400}) {
    // Each step starts from the stored claim time, not from the clock the last step left, so the
    // three gaps do not add up.
    clock_ =
        *Zenn_DailyRewards::ParseLocal(SaveData::Instance().dailyRewardsData->lastRewardClaimTime) +
        back;
    c.CheckForAvailebleReward();
    EXPECT_FALSE(c.isRewardAvailable);
    EXPECT_EQ(c.ClaimReward(), std::nullopt);
  }
  EXPECT_EQ(PlayerData::currency, 500);
  // The clock now stands 400 days before the claim, so the plain difference to the next reward
  // would be 401 days, or 9624 hours; the text stops at 24.
  EXPECT_EQ(c.TimeDueText(), "COME BACK IN 24:0:0 FOR YOUR NEXT REWARD") << "at most a day to wait";
}

TEST_F(DailyRewardsTest, WithEveryDayClaimedNothingIsPaidAgain) {
  Zenn_DailyRewards c = Calendar();
  int paid = 0;
  // Ten tries for seven days: the last three find every day claimed and must return nothing.
  for (int day = 0; day < 10; ++day) {
    // The clock moves between claims with no check called here, so ClaimReward has to work out for
    // itself whether a day is due.
    if (c.ClaimReward()) ++paid;
    clock_ += 25h;
  }
  EXPECT_EQ(paid, 7);
  // Five of the seven days pay coins, 8000 in all; the other two unlock cars and add nothing to
  // the sum.
  EXPECT_EQ(PlayerData::currency, 500 + 1000 + 1500 + 2000 + 3000);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Formula Car 5"), 1);
}

TEST_F(DailyRewardsTest, ConfiguredDaysAreCheckedAndPaidAsWritten) {
  // Opened before LoadConfig, since the warning about day C is logged while the days are read.
  engine::LogCapture log;
  const auto days = Zenn_DailyRewards::LoadConfig(R"({"days": [
      {"day": "A", "rewardName": "Coins", "rewardType": "COINS", "rewardAmount": 250.7},
      {"day": "B", "rewardName": "Formula Car 2", "rewardType": "PLAYER", "rewardAmount": 1},
      {"day": "C", "rewardName": "Formula Car 9", "rewardType": "PLAYER", "rewardAmount": 1}]})");
  ASSERT_EQ(days.size(), 3u);
  EXPECT_TRUE(log.Contains("C is a PLAYER day that unlocks nothing"));
  EXPECT_EQ(Zenn_DailyRewards::RewardText(days[0]), "250.7 Coins");
  for (
      const char* bad :
      {"[]", "{\"days\": 3}", "{\"days\": [{\"day\": \"A\"}]}",
       R"({"days": [{"day": "A", "rewardName": "x", "rewardType": "GEMS", "rewardAmount": 1}]})",
       R"({"days": [{"day": "A", "rewardName": "x", "rewardType": "COINS", "rewardAmount": -5}]})"})
    EXPECT_TRUE(Zenn_DailyRewards::LoadConfig(bad).empty()) << bad;

  // Built by hand because Calendar would fill in the shipped days instead of these.
  Zenn_DailyRewards c;
  c.rewards = days;
  c.now = [this] { return clock_; };
  c.LocalLoadDailyRewardsData();
  EXPECT_EQ(c.ClaimReward(), "你获得250.7 Coins");
  // The text keeps the fraction, but the currency is whole: 250.7 pays 250.
  EXPECT_EQ(PlayerData::currency, 250) << "truncated";
  // Claims days B and C. Day C counts as claimed and returns a text although it unlocks no car.
  for (int i = 0; i < 2; ++i) {
    clock_ += 24h;
    ASSERT_TRUE(c.ClaimReward());
  }
  EXPECT_TRUE(log.Contains("grants nothing")) << "a PLAYER day that unlocks nothing says so";
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Formula Car 9"));
}

TEST_F(DailyRewardsTest, AClaimTimeThatDoesNotReadCountsAsNever) {
  Zenn_DailyRewards c = Calendar();
  // Slashes and AM are not the form ParseLocal reads, such as 2027-01-04T10:00:00.
  SaveData::Instance().dailyRewardsData->lastRewardClaimTime = "5/1/2027 10:00:00 AM";
  engine::LogCapture log;
  c.CheckForAvailebleReward();
  EXPECT_TRUE(c.isRewardAvailable);
  EXPECT_TRUE(log.Contains("does not read as a time"));
  // An unreadable time is taken as one day passed, which is just enough to make the reward due.
  EXPECT_TRUE(log.Contains("DAYS PASSED ==== 1  --- isRewardAvailable = True"));
}

}  // namespace
