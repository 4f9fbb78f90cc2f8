// The game's ad requests and the local house-ad service behind them: the
// card's countdown decides whether a rewarded video completes.
#include "shell/ads/zenn_ads_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_simulator.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/local_ad_service.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "shell/game/game_manager.h"
#include "tests/support/engine_test.h"

namespace {

class AdsTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1280, 720);
    GameManager::Instance();
  }
  static engine::LocalAdService& Local() {
    // The cast gives null when no service is set or another kind is, so this may be called only
    // after the ads have been started.
    return *dynamic_cast<engine::LocalAdService*>(engine::Ads::Current());
  }
  // Started as the consent screen does, with both kinds loaded.
  static engine::LocalAdService& Started(bool consent = true) {
    Zenn_AdsManager::Start(consent);
    // Ads take a moment to load after they are requested. Without this tick the first request of a
    // test would find nothing ready.
    Local().Tick(0.6f);
    return Local();
  }
  // Fifty of these frames make one second.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(0.02f);
  }
};

TEST_F(AdsTest, WithoutAServiceEveryRequestWarnsAndDoesNothing) {
  engine::LogCapture log;
  Zenn_AdsManager::ShowInterstitial(AdPlacement::Gameplay, "Gameplay");
  Zenn_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  Zenn_AdsManager::ShowBanner(AdPlacement::MainMenu, "Main Menu");
  Zenn_AdsManager::HideBanner();
  // One warning for each of the four calls. The request line containing "Called" must not appear
  // when there is no service to take the request.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 4);
  EXPECT_FALSE(log.Contains("Called"));
}

TEST_F(AdsTest, RequestsAreLoggedByPlacementNameAndSessionAdStopsOnlyInterstitials) {
  engine::LocalAdService& ads = Started();
  EXPECT_TRUE(ads.bannerShowing()) << "the banner of the start-up";
  engine::LogCapture log;
  Zenn_AdsManager::ShowInterstitial(AdPlacement::Gameplay, "Gameplay");
  EXPECT_TRUE(log.Contains("Show Ad Called ----------> Sequence ID : Gameplay | Scene : Gameplay"));
  EXPECT_TRUE(ads.cardShowing());
  ads.CloseCard();

  GameManager::Instance().SessionAd = true;
  // Gives the next interstitial time to load, so that a missing ad is not the reason for the
  // missing card.
  ads.Tick(0.6f);
  log.Clear();
  Zenn_AdsManager::ShowInterstitial(AdPlacement::MainMenu, "Main Menu");
  // The empty log is the telling check: this soon after the last card, the gap between
  // interstitials could also keep a new one away.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(ads.cardShowing());
  Zenn_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  EXPECT_TRUE(
      log.Contains("Show Ad Called ----------> Sequence ID : onReward | Scene : Rewarded Video"));
  EXPECT_TRUE(ads.cardShowing());
}

TEST_F(AdsTest, ASecondBannerReusesTheBannerView) {
  engine::LocalAdService& ads = Started();
  engine::LogCapture log;
  Zenn_AdsManager::ShowBanner(AdPlacement::StoreScene, "Store");
  Zenn_AdsManager::HideBanner();
  EXPECT_FALSE(ads.bannerShowing());
  Zenn_AdsManager::ShowBanner(AdPlacement::MainMenu, "Main Menu");
  // The start-up has already shown a banner, so this single view has served three shows and a
  // hide.
  EXPECT_EQ(ads.bannerViewsMade(), 1);
  EXPECT_TRUE(
      log.Contains("Show Banner Called ----------> Sequence ID : StoreScene | Scene : Store"));
  EXPECT_TRUE(log.Contains("Hide Banner Called ---------->"));
}

TEST_F(AdsTest, ARewardedVideoCompletesOnlyAfterTheCountdown) {
  engine::LocalAdService& ads = Started();
  std::vector<int> completed, shown;
  ads.onRewardedVideoCompleted.Subscribe([&](int p) { completed.push_back(p); });
  ads.onRewardedVideoShown.Subscribe([&](int p) { shown.push_back(p); });

  Zenn_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  // A tenth of a second short of the 5 s countdown. Closing now reports the video as shown but not
  // as completed.
  ads.Tick(4.9f);
  ads.CloseCard();  // closed early
  EXPECT_TRUE(completed.empty());
  // The events carry the placement as an integer: 15 is onReward, and the 7 below is StoreScene.
  EXPECT_EQ(shown, std::vector<int>{15});
  EXPECT_FALSE(ads.IsRewardedVideoReady(15)) << "used up";
  ads.Tick(0.6f);
  EXPECT_TRUE(ads.IsRewardedVideoReady(15)) << "the start-up's handler preloaded another";

  Zenn_AdsManager::ShowRewardedVideo(AdPlacement::StoreScene, "Rewarded Video");
  // Exactly 5 s is enough. The completed list then holds this placement alone, so the early close
  // has not paid out late.
  ads.Tick(5.0f);
  ads.CloseCard();
  EXPECT_EQ(completed, std::vector<int>{7}) << "carries its placement";
}

TEST_F(AdsTest, NoFillAndFailuresShowNothing) {
  // Started() is not used here because it would let the ads load. Fill has to be switched off
  // between the request and the tick that answers it.
  Zenn_AdsManager::Start(true);
  engine::LocalAdService& ads = Local();
  ads.config().fill = false;
  ads.Tick(0.6f);
  engine::LogCapture log;
  Zenn_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  EXPECT_TRUE(log.Contains("Show Ad Called"));
  EXPECT_FALSE(ads.cardShowing());

  ads.config().fill = true;
  ads.config().failToShow = true;
  // The earlier load brought nothing, so a video is asked for again. With one loaded, the failure
  // below comes from showing it and not from an empty stock.
  ads.PreloadRewardedVideo();
  ads.Tick(0.6f);
  std::vector<int> failed;
  ads.onRewardedVideoFailed.Subscribe([&](int p) { failed.push_back(p); });
  Zenn_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  EXPECT_EQ(failed, std::vector<int>{15});
  EXPECT_FALSE(ads.cardShowing());
}

TEST_F(AdsTest, ConsentDecidesPersonalisation) {
  EXPECT_FALSE(Started(false).personalised());
  // The second start must begin from a clean state for its own consent to be the one that counts.
  Zenn_AdsManager::Reset();
  EXPECT_TRUE(Started(true).personalised());
}

TEST_F(AdsTest, TheCardCountsDownOnScreenAndItsCloseButtonEndsIt) {
  engine::LocalAdService& ads = Started();
  int completed = 0;
  ads.onRewardedVideoCompleted.Subscribe([&](int) { ++completed; });
  Zenn_AdsManager::ShowRewardedVideo(AdPlacement::onReward, "Rewarded Video");
  // The card's objects are looked up by name, so it gets two frames to appear first. From here the
  // countdown is driven by the frame loop instead of by direct ticks.
  Frames(2);
  engine::GameObject* countdown = engine::GameObject::Find("Ad Countdown");
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "Reward in 5 s");
  Frames(260);  // 5.2 s of frames
  EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "Reward earned: close the ad");
  ASSERT_TRUE(engine::UiQuery::TapButton("Ad Close Button"));
  Frames(2);
  EXPECT_FALSE(ads.cardShowing());
  // One completion in total, although the countdown ran past its end before the card was closed.
  EXPECT_EQ(completed, 1);
}

// A keyboard or pad player closes the card with Enter / A: it holds the
// focus on its close button, even against a screen selecting its own
// button under it, and gives the focus back when it closes.
TEST_F(AdsTest, TheCardHoldsTheFocusOnItsCloseButtonAndGivesItBack) {
  engine::LocalAdService& ads = Started();
  engine::GameObject* screen = engine::SceneManager::PersistentScene().CreateGameObject("Play");
  screen->AddComponent<engine::Button>();
  // Selected before the card opens: this is the button the focus has to return to.
  engine::EventSystem::SetSelectedGameObject(screen);
  Zenn_AdsManager::ShowInterstitial(AdPlacement::MainMenu, "Main Menu");
  Frames(2);
  ASSERT_TRUE(ads.cardShowing());
  EXPECT_EQ(engine::EventSystem::currentSelectedGameObject()->name(), "Ad Close Button");
  // Plays the screen that selects its own button under the open card. One frame later the card
  // must have taken the focus back.
  engine::EventSystem::SetSelectedGameObject(screen);
  Frames(1);
  EXPECT_EQ(engine::EventSystem::currentSelectedGameObject()->name(), "Ad Close Button");
  Frames(300);  // past the countdown
  engine::InputSimulator::KeyTap(engine::KeyCode::Return);
  Frames(3);
  EXPECT_FALSE(ads.cardShowing());
  EXPECT_EQ(engine::EventSystem::currentSelectedGameObject(), screen);
}

}  // namespace

namespace {

// Screens that each request an interstitial show one card, then none until
// the gap has passed; rewarded videos are not held back by it.
TEST_F(AdsTest, InterstitialsComeAtMostOncePerGap) {
  engine::LocalAdService& ads = Started();
  Zenn_AdsManager::ShowInterstitial(AdPlacement::MainMenu, "Main Menu");
  ASSERT_TRUE(ads.cardShowing());
  // The gap runs from the moment the card was shown, so these 3 s with the card open count, and
  // with the next second they make 4.
  ads.Tick(3.0f);
  ads.CloseCard();  // the shown event asks for the next one
  ads.Tick(1.0f);
  Zenn_AdsManager::ShowInterstitial(AdPlacement::SelectionScene, "Player Selection");
  EXPECT_FALSE(ads.cardShowing()) << "4 s after the last";
  EXPECT_TRUE(ads.IsRewardedVideoReady(static_cast<int>(AdPlacement::onReward)));
  // Four seconds plus the rest of the gap lands on the gap itself, so reaching it is enough. The
  // configured gap has to be longer than 4 s for this to work.
  ads.Tick(ads.config().interstitialGapSeconds - 4.0f);
  Zenn_AdsManager::ShowInterstitial(AdPlacement::SelectionScene, "Level Selection");
  EXPECT_TRUE(ads.cardShowing()) << "the gap has passed";
}

}  // namespace
