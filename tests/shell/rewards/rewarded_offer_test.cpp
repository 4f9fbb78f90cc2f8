// Rewarded offers pay once per completed request of their own.
#include "shell/rewards/rewarded_offer.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/services/local_ad_service.h"
#include "engine/time/frame_loop.h"
#include "shell/game/game_manager.h"
#include "tests/support/engine_test.h"

namespace {

// Drives RewardedOffer against the local ad service with hand-made ticks, so ads load and count
// down without real waiting. SetUp starts the ads manager and ticks until a video is ready; a test
// then asks an offer to show it, moves the countdown with Tick and ends it with CloseCard. A
// counter in onReward tells how often that offer paid. The offers in a test share the one service,
// so a video shown for one blocks the other.
class RewardedOfferTest : public EngineTest {
 protected:
  void SetUp() override {
    GameManager::Instance();
    Zenn_AdsManager::Start(true);
    Loaded();
  }
  static engine::LocalAdService& Ads() {
    // Holds only while the current service is the local one: with another service the cast gives
    // null and there is nothing to dereference.
    return *dynamic_cast<engine::LocalAdService*>(engine::Ads::Current());
  }
  static void Loaded() { Ads().Tick(0.6f); }
  // The card's whole countdown, then its close button.
  static void Watch() {
    Ads().Tick(5.0f);
    Ads().CloseCard();
  }
};

TEST_F(RewardedOfferTest, AVideoClosedEarlyPaysNothingAndAWatchedOnePaysOnce) {
  RewardedOffer coins(AdPlacement::onReward);
  int paid = 0;
  coins.onReward = [&] { ++paid; };
  ASSERT_TRUE(coins.CheckRewardedVideo());
  ASSERT_TRUE(coins.ShowRewardedVideo());
  // 3 of the card's 5 seconds, so the close that follows comes before the reward is earned.
  Ads().Tick(3.0f);
  Ads().CloseCard();
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(coins.pending()) << "the closed request is over";

  Loaded();
  ASSERT_TRUE(coins.ShowRewardedVideo());
  Watch();
  EXPECT_EQ(paid, 1);
  // A later completion (another request) pays this offer nothing more.
  Ads().onRewardedVideoCompleted.Raise(static_cast<int>(AdPlacement::onReward));
  EXPECT_EQ(paid, 1);
}

TEST_F(RewardedOfferTest, TwoOffersSubscribedAndOneCompletedPaysOne) {
  RewardedOffer coins(AdPlacement::onReward), nitro(AdPlacement::Gameplay);
  int coinsPaid = 0, nitroPaid = 0;
  coins.onReward = [&] { ++coinsPaid; };
  nitro.onReward = [&] { ++nitroPaid; };
  ASSERT_TRUE(nitro.ShowRewardedVideo());
  EXPECT_FALSE(coins.ShowRewardedVideo()) << "no second video while one is showing";
  Watch();
  EXPECT_EQ(nitroPaid, 1);
  EXPECT_EQ(coinsPaid, 0);
}

TEST_F(RewardedOfferTest, ARequestWithoutAReadyVideoOrAFailedOneLeavesNothingBehind) {
  RewardedOffer coins(AdPlacement::onReward), other(AdPlacement::StoreScene);
  int paid = 0;
  coins.onReward = [&] { ++paid; };
  Ads().config().failToShow = true;
  // The request is accepted, hence true, yet it is already over when the call returns: no tick
  // runs before pending is read.
  EXPECT_TRUE(coins.ShowRewardedVideo());
  EXPECT_FALSE(coins.pending()) << "the failure ended it";
  Ads().config().failToShow = false;
  // With fill off, the 0.6 s that otherwise bring a video bring none, so both the check and the
  // show refuse.
  Ads().config().fill = false;
  Ads().Tick(0.6f);
  EXPECT_FALSE(coins.CheckRewardedVideo());
  EXPECT_FALSE(coins.ShowRewardedVideo());
  Ads().config().fill = true;
  Ads().PreloadRewardedVideo();
  Loaded();
  ASSERT_TRUE(other.ShowRewardedVideo());
  Watch();
  EXPECT_EQ(paid, 0) << "another offer's video pays this one nothing";
}

TEST(RewardTextTest, TheCoinsOfferAddsToTheShownNumberReadStrictly) {
  EXPECT_EQ(AddCoinsToRewardText("500", 1000), "1500");
  EXPECT_EQ(AddCoinsToRewardText("abc", 1000), "1000");
  // Digits followed by other text do not count as 500: the whole string must be a number, or the
  // sum starts from 0.
  EXPECT_EQ(AddCoinsToRewardText("500 coins", 1000), "1000");
  EXPECT_EQ(AddCoinsToRewardText("", 1000), "1000");
  // 2147483000 + 1000 is 2147484000, 353 above the largest int, so the result stops at that limit
  // instead of wrapping.
  EXPECT_EQ(AddCoinsToRewardText("2147483000", 1000), "2147483647");
}

}  // namespace
