// The currency balance and its stored mirror.
#include "race/core/player_data.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/engine_test.h"

namespace {
using engine::PlayerPrefs;

// Gives the balance tests a known start. The fields of PlayerData are static, so a value left by
// one test would be seen by the next.
class PlayerDataTest : public EngineTest {
 protected:
  void SetUp() override {
    // Silences only the console copy; LogCapture is still expected to receive the messages.
    engine::Log::SetStderrEnabled(false);
    PlayerData::startingCurrency = 0;
  }
};

TEST_F(PlayerDataTest, FirstLoadOnAFreshInstallStoresTheStartingBalance) {
  engine::LogCapture log;
  PlayerData::LoadCurrency();
  EXPECT_TRUE(PlayerPrefs::HasKey("Currency"));
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("Currency", -1), 0);
  EXPECT_TRUE(log.Contains("Player data has been reset."));

  // With the key present, the second load must take 750. The log is cleared first, or the reset
  // message of the first load would still be found.
  PlayerPrefs::SetInt("Currency", 750);
  log.Clear();
  PlayerData::LoadCurrency();
  EXPECT_EQ(PlayerData::currency, 750);
  EXPECT_FALSE(log.Contains("Player data has been reset."));
}

TEST_F(PlayerDataTest, AddCurrencyAddsToWhatIsStoredNotToAStaleBalance) {
  PlayerData::currency = 10;  // never loaded in this process
  PlayerPrefs::SetInt("Currency", 300);
  EXPECT_TRUE(PlayerData::AddCurrency(100));
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 400);
  EXPECT_EQ(PlayerData::currency, 400);

  PlayerPrefs::DeleteKey("Currency");
  PlayerData::currency = 25;
  PlayerData::AddCurrency(5);  // no stored balance: the in-memory one counts
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 30);
}

TEST_F(PlayerDataTest, AddCurrencySaturatesInsteadOfWrapping) {
  // Only 10 below the limit: adding 1000 would overflow an int, so the sum must stop at INT_MAX.
  PlayerPrefs::SetInt("Currency", INT_MAX - 10);
  PlayerData::AddCurrency(1000);
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), INT_MAX);
}

TEST_F(PlayerDataTest, DeductCurrencyOnlyTakesWhatTheBalanceCanPay) {
  struct Case {
    int stored;
    int amount;
    bool paid;
    int after;
  };
  // An exact balance pays (100 - 100 = 0) and a short one is refused whole. A negative amount is
  // refused too, so a deduction cannot add money; zero counts as paid.
  const Case cases[] = {
      {100, 40, true, 60}, {100, 100, true, 0},    {30, 50, false, 30},
      {0, 50, false, 0},   {100, -20, false, 100}, {100, 0, true, 100},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("Currency", c.stored);
    PlayerData::currency = 999;  // stale: the stored balance decides
    EXPECT_EQ(PlayerData::DeductCurrency(c.amount), c.paid) << c.stored << " - " << c.amount;
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), c.after);
    // Even a refusal refreshes memory: with 30 stored and 50 asked, 999 becomes 30.
    EXPECT_EQ(PlayerData::currency, c.after);
  }
}

TEST_F(PlayerDataTest, UnlockStoresOne) {
  EXPECT_TRUE(PlayerData::Unlock("Formula Car 2"));
  EXPECT_EQ(PlayerPrefs::GetInt("Formula Car 2"), 1);
}

}  // namespace
