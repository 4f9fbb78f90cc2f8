// The shell's parts of the menu: the calendar of daily rewards by pointer,
// keys and pad, the timed package, and the garage's special offer.
#include <gtest/gtest.h>

#include "engine/app/data_directory.h"
#include "engine/input/input_simulator.h"
#include "engine/scene/find.h"
#include "engine/services/local_ad_service.h"
#include "engine/ui/button.h"
#include "shell/ads/zenn_ads_manager.h"
#include "shell/rewards/daily_rewards_panel.h"
#include "shell/save/zenn_save_load.h"
#include "shell/screens/shell_screens.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/menu/menu_fixture.h"

namespace {

// Drives the shell's menu screens through simulated taps, keys and pad buttons, and checks the
// labels, the currency and the stored unlocks that result. SetUp gives each test a default save in
// its own temporary directory, starts the ads and installs the shell's parts. The tests open the
// menu themselves afterwards, since the parts have to be installed before the scene is built.
// Frames are run after simulated input so that the screens can react. Currency and preferences are
// global state, which the tests read directly.
class ShellMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The override comes before LoadProgress, so the save is looked for in the temporary
    // directory, the one SaveFile reads later.
    engine::DataDirectory::SetOverride(dir_.path());
    SaveData::SetInstance(SaveData{});
    Zenn_SaveLoad::LoadProgress();
    Zenn_AdsManager::Start(true);
    InstallShellScreens();
    // The menu's interstitials would cover the screens under test.
    GameManager::Instance().SessionAd = true;
  }
  void TearDown() override {
    MenuTest::TearDown();
    MenuSceneLinks::addShellParts = nullptr;
  }
  static engine::LocalAdService& Ads() {
    // Needs the ads started by SetUp and the local service as the current one; the cast result is
    // dereferenced without a check.
    return *dynamic_cast<engine::LocalAdService*>(engine::Ads::Current());
  }
  static bool Shown(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  static std::string CardState(int day) {
    // An absent card or state label gives an empty string, so a comparison with "TODAY" or
    // "LOCKED" fails with a readable message.
    engine::GameObject* card = engine::GameObject::Find("Day " + std::to_string(day) + " Card");
    if (!card) return "";
    engine::Transform* state = card->transform()->Find("Text State");
    return state ? state->gameObject()->GetComponent<engine::Text>()->text : "";
  }
  static DailyRewardsPanel& Panel() { return *engine::FindObjectOfType<DailyRewardsPanel>(); }
  std::string SaveFile() const { return test::ReadFile(dir_ / "SavedGame.json"); }
  test::TempDir dir_;
};

TEST_F(ShellMenuTest, TheCalendarOpensWithTheMenuAndPaysDayOneOnceByPointer) {
  SkipWelcome();
  OpenMenu();
  ASSERT_TRUE(Shown("Daily Rewards Panel")) << "a reward is waiting: the calendar opens";
  EXPECT_EQ(engine::UiQuery::TextOf("Time Due Text"), "获取你的奖励!");
  EXPECT_EQ(CardState(1), "TODAY");
  EXPECT_EQ(CardState(2), "LOCKED");
  EXPECT_EQ(engine::UiQuery::TextOf("Text Reward"), "500 Coins");

  ASSERT_TRUE(Press("Claim Button"));
  EXPECT_EQ(PlayerData::currency, 500);
  EXPECT_TRUE(Shown("Reward Collect Panel"));
  EXPECT_EQ(engine::UiQuery::TextOf("Text Info"), "你获得500 Coins");
  EXPECT_EQ(CardState(1), "CLAIMED");
  EXPECT_FALSE(engine::UiQuery::FindButton("Claim Button")->interactable);
  // rfind with position 0 asks whether the text starts with the prefix. Only the first digit of
  // the remaining time is fixed, because the rest depends on the moment the test runs.
  EXPECT_EQ(engine::UiQuery::TextOf("Time Due Text").rfind("COME BACK IN 2", 0), 0u)
      << engine::UiQuery::TextOf("Time Due Text");
  EXPECT_NE(SaveFile().find("\"isClaimed\": true"), std::string::npos);

  // A second claim, from the button's code path or a stale click, pays nothing.
  ASSERT_TRUE(Press("Collect Button"));
  // Calls the panel directly and so goes round the disabled button: the refusal has to come from
  // ClaimReward itself.
  Panel().ClaimReward();
  EXPECT_EQ(PlayerData::currency, 500);

  // Back closes the calendar, not the menu.
  engine::InputSimulator::KeyTap(engine::KeyCode::Escape);
  Frames(2);
  EXPECT_FALSE(Shown("Daily Rewards Panel"));
  EXPECT_FALSE(Shown("Prompt Panel")) << "no quit question";
  EXPECT_EQ(Menu().state, MenuManager::State::Main);

  // Opened again from the main screen: today is claimed, tomorrow locked.
  ASSERT_TRUE(Press("Daily Rewards Button"));
  EXPECT_TRUE(Shown("Daily Rewards Panel"));
  EXPECT_EQ(CardState(1), "CLAIMED");
  EXPECT_EQ(CardState(2), "LOCKED");
}

TEST_F(ShellMenuTest, KeysAndThePadClaimAndCloseTheCalendar) {
  OpenMenu();  // the first run: the welcome dialog, no calendar by itself
  EXPECT_FALSE(Shown("Daily Rewards Panel"));
  ASSERT_TRUE(Press("Welcome Claim Button"));
  ASSERT_TRUE(Press("Daily Rewards Button"));
  ASSERT_TRUE(Shown("Daily Rewards Panel"));
  EXPECT_EQ(engine::UiQuery::SelectedName(), "Claim Button") << "the claim has the focus";
  engine::InputSimulator::KeyTap(engine::KeyCode::Return);
  Frames(2);
  // Both rewards were taken in this run, the welcome one by pointer and day one by the Return key,
  // so the total is their sum.
  EXPECT_EQ(PlayerData::currency, kWelcomeReward + 500);
  EXPECT_EQ(engine::UiQuery::SelectedName(), "Collect Button");
  engine::InputSimulator::GamepadConnect(true);
  // The press and the release need a frame between them, or the button would be up again before
  // any frame had seen it down.
  engine::InputSimulator::GamepadButton(engine::GamepadButton::A, true);
  Frames(1);
  engine::InputSimulator::GamepadButton(engine::GamepadButton::A, false);
  Frames(2);
  EXPECT_FALSE(Shown("Reward Collect Panel"));
  // Arrow keys stay inside the calendar while it is open.
  engine::InputSimulator::KeyTap(engine::KeyCode::DownArrow);
  Frames(2);
  // The object is checked by its ancestry and not by name, so whichever button of the calendar
  // takes the focus is accepted.
  engine::GameObject* selected = engine::EventSystem::currentSelectedGameObject();
  ASSERT_NE(selected, nullptr);
  EXPECT_TRUE(selected->transform()->IsChildOf(
      engine::GameObject::Find("Daily Rewards Panel")->transform()));
  engine::InputSimulator::GamepadButton(engine::GamepadButton::B, true);
  Frames(1);
  engine::InputSimulator::GamepadButton(engine::GamepadButton::B, false);
  Frames(2);
  EXPECT_FALSE(Shown("Daily Rewards Panel"));
  EXPECT_EQ(PlayerData::currency, kWelcomeReward + 500);
}

TEST_F(ShellMenuTest, AClockSetBackShowsTheCountdownAndPaysNothing) {
  SkipWelcome();
  OpenMenu();
  ASSERT_TRUE(Press("Claim Button"));
  ASSERT_TRUE(Press("Collect Button"));
  DailyRewardsPanel& panel = Panel();
  const auto claimed = std::chrono::system_clock::now();
  // Two clocks that must not pay: two days before the claim, and 23 hours after it, one hour short
  // of a full day.
  for (auto shift : {std::chrono::hours(-48), std::chrono::hours(23)}) {
    // Captured by value, because the calendar keeps this function after the loop variable is gone.
    panel.calendar.now = [claimed, shift] { return claimed + shift; };
    // Showing the panel again makes it work out its state from the replaced clock before the
    // button is checked.
    panel.ShowDailyRewardsPanel(true);
    EXPECT_FALSE(engine::UiQuery::FindButton("Claim Button")->interactable);
    panel.ClaimReward();
    EXPECT_EQ(PlayerData::currency, 500) << "shifted by " << shift.count() << " h";
  }
  // 25 hours is past the full day with an hour to spare, so day two becomes claimable.
  panel.calendar.now = [claimed] { return claimed + std::chrono::hours(25); };
  panel.ShowDailyRewardsPanel(true);
  EXPECT_EQ(CardState(2), "TODAY");
  ASSERT_TRUE(Press("Claim Button"));
  EXPECT_EQ(engine::UiQuery::TextOf("Text Info"), "你解锁了Formula Car 2");
  // Day two gives a car, not coins. The unlock is stored as 1 under the car's name, the same form
  // the special offer test checks.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Formula Car 2"), 1);
}

TEST_F(ShellMenuTest, TheGiftPanelPaysItsDayOnce) {
  SkipWelcome();
  OpenMenu();
  engine::InputSimulator::KeyTap(engine::KeyCode::Escape);  // the calendar
  Frames(2);
  ASSERT_TRUE(Press("Gift Button"));
  EXPECT_EQ(engine::UiQuery::TextOf("Timed Info Text"), "DAY 1 IS READY");
  ASSERT_TRUE(Press("Timed Claim Button"));
  EXPECT_EQ(engine::UiQuery::TextOf("Timed Info Text"), "You got 250 Coins!");
  EXPECT_EQ(PlayerData::currency, 250);
  EXPECT_FALSE(engine::UiQuery::FindButton("Timed Claim Button")->interactable);
  // The result of the press is left unchecked because the button is disabled by now; what counts
  // is that the currency stays at 250.
  Press("Timed Claim Button");
  EXPECT_EQ(PlayerData::currency, 250);
  ASSERT_TRUE(Press("Timed Close Button"));
  ASSERT_TRUE(Press("Gift Button"));
  // Closing and reopening shows that the claim is remembered beyond the open panel: the text is
  // now the waiting one, not "DAY 1 IS READY".
  EXPECT_EQ(engine::UiQuery::TextOf("Timed Info Text"), "COME BACK TOMORROW");
  EXPECT_EQ(PlayerData::currency, 250);
}

TEST_F(ShellMenuTest, TheSpecialOfferUnlocksVehicleOneOnlyForAWatchedVideo) {
  SkipWelcome();
  OpenMenu();
  engine::InputSimulator::KeyTap(engine::KeyCode::Escape);
  Frames(2);
  // Moves the ad service's own time on by hand, so that a video can be ready before the offer is
  // looked for.
  Ads().Tick(0.6f);
  ASSERT_TRUE(Press("Career Button"));
  EXPECT_FALSE(Shown("Special Offer Button")) << "vehicle 0 is owned";
  ASSERT_TRUE(Press("Next Arrow"));
  ASSERT_EQ(Menu().vehicleIndex, 1);
  ASSERT_FALSE(Menu().menuVehicles[1].unlocked);
  Frames(2);
  ASSERT_TRUE(Shown("Special Offer Button"));
  // Kept as a copy because the vehicle's name is also the preference key that records its unlock.
  const std::string name = Menu().menuVehicles[1].name;

  ASSERT_TRUE(Press("Special Offer Button"));
  ASSERT_TRUE(Ads().cardShowing());
  // Two seconds are too few to count as watched; the second attempt below gives the card five
  // seconds before closing it and earns the vehicle.
  Ads().Tick(2.0f);
  Ads().CloseCard();  // closed early
  Frames(2);
  EXPECT_NE(engine::PlayerPrefs::GetInt(name), 1);

  Ads().Tick(0.6f);
  Frames(260);  // the next check, 5 s later, offers it again
  ASSERT_TRUE(engine::UiQuery::FindButton("Special Offer Button")->interactable);
  ASSERT_TRUE(Press("Special Offer Button"));
  Ads().Tick(5.0f);
  Ads().CloseCard();
  Frames(2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(name), 1);
  EXPECT_TRUE(Menu().menuVehicles[1].unlocked);
  EXPECT_FALSE(Shown("Special Offer Button")) << "an owned vehicle has no offer";
}

}  // namespace
