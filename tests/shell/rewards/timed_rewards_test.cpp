// The timed package: a day every 24 hours in order, paid once, and a clock
// set back earns nothing.
#include "shell/rewards/timed_rewards.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "race/core/player_data.h"
#include "tests/support/engine_test.h"

namespace {

using namespace std::chrono_literals;

// Runs the shipped seven-day package on a clock the test moves by hand. ClaimPrize stores the day
// and the time of the claim in PlayerPrefs, and AvailableReward works out the next day from those
// two values and the clock, with 0 for nothing due. Tests therefore either claim and move offset_,
// or write the stored values themselves and ask what is due.
class TimedRewardsTest : public EngineTest {
 protected:
  void SetUp() override {
    PlayerData::SaveCurrency();
    timed_ = TimedRewards::Shipped();
    // The number of days matters below: the case that goes from day 7 back to day 1 relies on 7
    // being the last.
    ASSERT_EQ(timed_.rewards.size(), 7u);
    start_ = *TimedRewards::ParseRoundTrip("2027-01-04T10:00:00.0000000Z");
    // The lambda reads offset_ at each call, so setting offset_ is enough to move the clock;
    // timed_ needs no further change.
    timed_.now = [this] { return start_ + offset_; };
  }
  TimedRewards timed_;
  std::chrono::system_clock::time_point start_;
  std::chrono::hours offset_{0};
};

TEST_F(TimedRewardsTest, ADayEvery24HoursPaidAsItsDaySays) {
  ASSERT_EQ(timed_.AvailableReward(), 1) << "nothing stored: day 1";
  EXPECT_EQ(timed_.ClaimPrize(), "You got 250 Coins!");
  EXPECT_EQ(PlayerData::currency, 250);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastReward"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetString("LastRewardTime"), "2027-01-04T10:00:00.0000000Z");

  engine::LogCapture log;
  // The clock has not moved since the claim, so no day is due: the second call logs the error and
  // returns nothing.
  EXPECT_EQ(timed_.ClaimPrize(), std::nullopt) << "a double claim";
  EXPECT_TRUE(log.Contains("Error! The player is trying to claim the same reward twice."));
  offset_ = 23h;
  // 23 hours hold no whole day. Days are counted from the stored claim time, not by calendar date.
  EXPECT_EQ(timed_.AvailableReward(), 0);
  offset_ = 24h;
  ASSERT_EQ(timed_.AvailableReward(), 2);
  EXPECT_EQ(timed_.ClaimPrize(), "You got Formula Car 3!");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Formula Car 3"), 1);
  EXPECT_EQ(PlayerData::currency, 250) << "day 2 is a car, not coins";
}

TEST_F(TimedRewardsTest, TheGapDecidesTheNextDay) {
  struct Case {
    int lastDay;
    std::chrono::hours since;
    bool resetPrize;
    int expected;
  };
  const Case cases[] = {
      {3, -24h, true, 0},   // a clock set back a day: no day passed
      {3, -72h, false, 0},  // set back further
      {3, 47h, true, 4},    // one whole day
      {3, 48h, true, 1},    // two days missed: back to day 1
      {3, 72h, false, 4},   // without the reset the next day waits
      {7, 24h, true, 1},    // after the last day, day 1 again
  };
  for (const Case& c : cases) {
    // Both stored values are written anew for each case, so no case depends on the one before.
    engine::PlayerPrefs::SetInt("LastReward", c.lastDay);
    engine::PlayerPrefs::SetString("LastRewardTime", TimedRewards::FormatRoundTrip(start_));
    timed_.resetPrize = c.resetPrize;
    offset_ = c.since;
    EXPECT_EQ(timed_.AvailableReward(), c.expected)
        << "last day " << c.lastDay << ", " << c.since.count() << " h";
  }
  // The debug offset counts as hours passed.
  engine::PlayerPrefs::SetInt("LastReward", 1);
  // With the clock back at the claim time, the 24 hours come from DebugTime alone: one day passed,
  // so day 1 is followed by day 2.
  offset_ = 0h;
  engine::PlayerPrefs::SetInt("DebugTime", 24);
  EXPECT_EQ(timed_.AvailableReward(), 2);
}

TEST_F(TimedRewardsTest, AConfiguredIdKeepsItsOwnKeysAndABadFileGivesNoRewards) {
  // A non-zero id is appended to the key, giving LastReward_3, while id 0 uses the plain key.
  timed_.instanceId = 3;
  ASSERT_TRUE(timed_.ClaimPrize());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastReward_3"), 1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("LastReward"));
  EXPECT_EQ(TimedRewards::Shipped().AvailableReward(), 1) << "id 0 has its own progress";

  // In turn: a list at the top level, a negative reward, a unit that is not text, and text that is
  // not JSON.
  for (const char* bad : {"[]", "{\"rewards\": [{\"unit\": \"Coins\", \"reward\": -5}]}",
                          "{\"rewards\": [{\"unit\": 3, \"reward\": 5}]}", "not json"}) {
    TimedRewards t = TimedRewards::LoadConfig(bad);
    EXPECT_TRUE(t.rewards.empty()) << bad;
    // With no rewards there is no day to offer, so both calls must cope with the empty list.
    EXPECT_EQ(t.AvailableReward(), 0);
    EXPECT_EQ(t.ClaimPrize(), std::nullopt);
  }
}

}  // namespace
