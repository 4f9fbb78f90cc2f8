// The shell's offers on the race screen, in a race on a shipped track: the
// coins offer of the results and the nitro refill during the race.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/services/local_ad_service.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu_scene.h"
#include "shell/ads/zenn_ads_manager.h"
#include "shell/game/game_manager.h"
#include "shell/screens/shell_screens.h"
#include "tests/race_ui/race_screen_fixture.h"
#include "vehicles/car/vexa_car_controller.h"

namespace {

// Runs whole races and takes the shell's offers on the race screen as a player would, checking
// what a watched, a closed and a declined video each do to the currency or the nitro. SetUp starts
// the ads and installs the shell's parts before a test calls Load, so the race scene is built with
// them. Press, WatchToTheEnd and the ad card then carry an offer from the tap to its reward. The
// last test loads a race too, but compares boxes on screen instead of rewards.
class ShellRaceTest : public RaceScreenTest {
 protected:
  void SetUp() override {
    RaceScreenTest::SetUp();
    GameManager::Instance();
    GameManager::Instance().SessionAd = true;  // no interstitial over the screens
    Zenn_AdsManager::Start(true);
    InstallShellScreens();
  }
  void TearDown() override {
    RaceScreenTest::TearDown();
    // Both links are static, and either would carry the shell's parts into later tests that expect
    // a plain race or menu.
    content::RaceSceneLinks::addShellParts = nullptr;
    MenuSceneLinks::addShellParts = nullptr;
  }
  static engine::LocalAdService& Ads() {
    return *dynamic_cast<engine::LocalAdService*>(engine::Ads::Current());
  }
  bool Press(const std::string& name) {
    // No frame runs when the tap fails. After a successful one, two frames let the screen react
    // before the caller looks at it.
    if (!engine::UiQuery::TapButton(name)) return false;
    Frames(2);
    return true;
  }
  // The card's countdown run out in frames of real time, then closed.
  void WatchToTheEnd() {
    // The result is not checked here: if the countdown did not end within 10 seconds, the caller's
    // check of the reward would fail.
    RunUntil([] { return Ads().cardSecondsLeft() <= 0.0f; }, 10.0f);
    Ads().CloseCard();
    Frames(2);
  }
  Vexa_CarControllerV3* car() {
    // Looks the car up afresh on each call and gives null while there is no race or no spawned
    // player.
    RaceManager* r = race();
    engine::GameObject* p = r ? r->GetSpawnedPlayer() : nullptr;
    return p ? p->GetComponent<Vexa_CarControllerV3>() : nullptr;
  }
};

TEST_F(ShellRaceTest, TheCoinsOfferPaysAWatchedVideoOnceAndAClosedOneNothing) {
  Load({.track = 0, .opponents = 1, .laps = 1});
  ASSERT_TRUE(RunUntilState(RaceState::Complete, 600.0f));
  ASSERT_TRUE(RunUntil([&] { return Shown("Watch Ad Coins Button"); }, 10.0f));
  // The reward has counted up before the offer is taken.
  RunUntil([&] { return Find("RewardCurrency") == "750"; }, 15.0f);
  ASSERT_EQ(Find("RewardCurrency"), "750");
  // Taken after the race's own reward is on screen, so the later differences come from the video
  // alone.
  const int before = PlayerData::currency;

  ASSERT_TRUE(Press("Watch Ad Coins Button"));
  ASSERT_TRUE(Ads().cardShowing());
  Frames(50);
  Ads().CloseCard();  // one second in
  Frames(2);
  EXPECT_EQ(PlayerData::currency, before) << "a video closed early pays nothing";
  EXPECT_EQ(Find("RewardCurrency"), "750");

  ASSERT_TRUE(RunUntil(
      [] { return engine::UiQuery::FindButton("Watch Ad Coins Button")->interactable; }, 8.0f))
      << "offered again at the next check";
  ASSERT_TRUE(Press("Watch Ad Coins Button"));
  WatchToTheEnd();
  // The video adds 1000 coins, and the shown number follows from 750 to 1750.
  EXPECT_EQ(PlayerData::currency, before + 1000);
  RunUntil([&] { return Find("RewardCurrency") == "1750"; }, 15.0f);
  EXPECT_EQ(Find("RewardCurrency"), "1750") << "counted up from the shown number";
  // One reward: the offer is gone and another completion pays nothing.
  Frames(300);
  EXPECT_FALSE(Shown("Watch Ad Coins Button"));
  // Raises the completion event without a card, as a late or repeated callback would, to show that
  // the reward is not paid again.
  Ads().onRewardedVideoCompleted.Raise(static_cast<int>(AdPlacement::onReward));
  EXPECT_EQ(PlayerData::currency, before + 1000);
}

TEST_F(ShellRaceTest, TheNitroRefillFillsThePlayersNitroAndNoLeavesItEmpty) {
  Load({.track = 0, .opponents = 1, .laps = 1, .computerDrives = false});
  ASSERT_TRUE(RunUntilState(RaceState::Racing, 30.0f));
  ASSERT_NE(car(), nullptr);
  for (const bool watch : {true, false}) {
    // An empty tank is what brings up the offer, so each pass starts by draining it.
    car()->NoS = 0.0f;
    ASSERT_TRUE(RunUntil([&] { return Shown("Nitro Offer Button"); }, 2.0f));
    ASSERT_TRUE(Press("Nitro Offer Button"));
    EXPECT_TRUE(Shown("Nitro Offer Panel"));
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the race waits for the answer";
    if (watch) {
      ASSERT_TRUE(Press("Nitro Watch Button"));
      WatchToTheEnd();
      EXPECT_EQ(car()->NoS, 100.0f);
    } else {
      ASSERT_TRUE(Press("Nitro No Button"));
      // A bound instead of exactly zero leaves room for a small change in the frames that run
      // after the press.
      EXPECT_LT(car()->NoS, 1.0f);
    }
    EXPECT_FALSE(Shown("Nitro Offer Panel"));
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << (watch ? "watched" : "no");
    EXPECT_EQ(race()->raceState, RaceState::Racing);
    Ads().Tick(1.0f);  // the next video loaded
  }
}

// The banner's box and a race screen element's box on screen (pixels).
engine::Rect ScreenBox(const std::string& name) {
  // An object that is not found gives an empty box, which is why the banner's width is asserted
  // before anything is compared with it.
  engine::GameObject* go = engine::GameObject::Find(name);
  if (!go) return {};
  auto* rt = go->GetComponent<engine::RectTransform>();
  const engine::Rect r = rt->rect();
  const engine::Vector2 a = rt->LocalToScreen({r.x, r.y});
  const engine::Vector2 b = rt->LocalToScreen({r.x + r.width, r.y + r.height});
  // Taking the minimum and the absolute difference keeps the size positive whichever corner comes
  // first: (300, 40) and (100, 90) give x 100, y 40, width 200, height 50.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  // Strict comparisons let boxes share an edge: one from x 0 to 100 and another starting at 100 do
  // not overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(ShellRaceTest, TheHouseBannerCoversNoGaugeNorTouchControlAtAnyScreenShape) {
  engine::InputSimulator::SetTouchSupported(true);  // the touch controls shown too
  Load({.track = 0, .opponents = 1, .laps = 1, .computerDrives = false});
  ASSERT_TRUE(RunUntilState(RaceState::Racing, 30.0f));
  ASSERT_TRUE(Ads().bannerShowing()) << "the banner of the ads' start";
  // The shapes run from 5:4 (1280x1024) to about 2.37:1 (2560x1080).
  const std::pair<int, int> screens[] = {{1280, 720},  {1024, 768}, {1920, 1080},
                                         {2560, 1080}, {800, 600},  {1280, 1024}};
  for (auto [w, h] : screens) {
    engine::Screen::SetSize(w, h);
    // The layout needs frames at the new size before the boxes are read.
    Frames(2);
    const engine::Rect banner = ScreenBox("Ad Banner Strip");
    ASSERT_GT(banner.width, 0.0f);
    for (const char* element : {"Nitro", "Gauge", "Left", "Right", "Brake", "Gas"})
      EXPECT_FALSE(Overlap(banner, ScreenBox(element))) << element << " at " << w << "x" << h;
  }
  // The screen size is global, so the usual one is put back for later tests.
  engine::Screen::SetSize(1280, 720);
}

}  // namespace
