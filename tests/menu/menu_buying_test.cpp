// Buying vehicles and tracks through the prompt dialog, pressed as a player
// presses it: the price shown when the dialog opened is the one charged, a
// short balance changes nothing, each dialog runs only its own handler.
#include "engine/prefs/player_prefs.h"
#include "menu_fixture.h"

using engine::PlayerPrefs;
using engine::UiQuery;
using State = MenuManager::State;

namespace {
// True only when the object and all its parents are active. An empty reference counts as not
// shown, so a negative check also passes for a reference that was never set.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
}  // namespace

// Ownership is stored as 1 under the item's own name. A locked item has no key at all, which is
// why HasKey is asked and not a value of 0.
TEST_F(MenuTest, AConfiguredUnlockedVehicleIsStoredAsOwnedAndTheOthersAreLocked) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  EXPECT_EQ(PlayerPrefs::GetInt("Formula Car 1"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Track #1"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Formula Car 2"));
  EXPECT_TRUE(m.menuVehicles[0].unlocked);
  EXPECT_FALSE(m.menuVehicles[1].unlocked);
}

// The boundary case: a balance equal to the price is enough, 2,000 - 2,000 = 0.
TEST_F(MenuTest, BuyingAVehicleWithExactlyItsPriceLeavesNothingAndOwnsIt) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  SetCoins(m.menuVehicles[1].price);
  ASSERT_TRUE(Press("Career Button"));
  // The list starts at vehicle 0, which is owned; one step reaches the first one for sale.
  ASSERT_TRUE(Press("Next Arrow"));
  EXPECT_TRUE(Shown(m.vehicleItemPriceTag));
  EXPECT_EQ(UiQuery::TextOf("Vehicle Price Text"), "₵2,000");
  EXPECT_FALSE(Shown(m.selectVehicleButton));
  ASSERT_TRUE(Press("Buy Vehicle Button"));
  EXPECT_EQ(UiQuery::TextOf("Prompt Title"), "CONFIRM ACTION");
  EXPECT_EQ(UiQuery::TextOf("Prompt Text"), "Do you really want to purchase this vehicle?");
  EXPECT_TRUE(Shown(m.cancel->gameObject()));
  ASSERT_TRUE(Press("Accept Button"));
  EXPECT_EQ(PlayerData::currency, 0);
  // The balance lives both in PlayerData and in the store, and the purchase has to update the two
  // together.
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Formula Car 2"), 1);
  EXPECT_FALSE(Shown(m.promptPanel));
  EXPECT_FALSE(Shown(m.vehicleItemPriceTag));
  EXPECT_TRUE(Shown(m.selectVehicleButton));
  EXPECT_FALSE(Shown(m.buyVehicleButton));
}

// One coin below the price, 1,999 against 2,000, is refused. Accept only closes this dialog.
TEST_F(MenuTest, AShortBalanceOpensTheNotEnoughDialogAndChangesNothing) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  SetCoins(m.menuVehicles[1].price - 1);
  ASSERT_TRUE(Press("Career Button"));
  ASSERT_TRUE(Press("Next Arrow"));
  ASSERT_TRUE(Press("Buy Vehicle Button"));
  EXPECT_EQ(UiQuery::TextOf("Prompt Title"), "NOT ENOUGH CURRENCY");
  EXPECT_EQ(UiQuery::TextOf("Prompt Text"), "You do not have enough currency to buy this vehicle");
  EXPECT_FALSE(Shown(m.cancel->gameObject())) << "only the accept button informs";
  ASSERT_TRUE(Press("Accept Button"));
  EXPECT_FALSE(Shown(m.promptPanel));
  EXPECT_EQ(PlayerData::currency, m.menuVehicles[1].price - 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Formula Car 2"));
  EXPECT_FALSE(m.menuVehicles[1].unlocked);
}

// The purchase is fixed when the dialog opens. If Accept read vehicleIndex instead, it would
// charge for Formula Car 3 and unlock it.
TEST_F(MenuTest, ThePriceChargedIsTheOneShownWhenTheDialogOpened) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  SetCoins(100000);
  ASSERT_TRUE(Press("Career Button"));
  ASSERT_TRUE(Press("Next Arrow"));
  ASSERT_TRUE(Press("Buy Vehicle Button"));
  // The arrow moves on while the dialog is open (a key press).
  m.NextArrow();
  ASSERT_EQ(m.vehicleIndex, 2);
  ASSERT_TRUE(Press("Accept Button"));
  // 100,000 - 2,000 = 98,000, the price of vehicle 1 although vehicle 2 is now shown.
  EXPECT_EQ(PlayerData::currency, 100000 - m.menuVehicles[1].price);
  EXPECT_EQ(PlayerPrefs::GetInt("Formula Car 2"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Formula Car 3"));
}

TEST_F(MenuTest, ABalanceThatFellAfterTheDialogOpenedRefusesThePurchase) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  SetCoins(m.menuVehicles[1].price);
  ASSERT_TRUE(Press("Career Button"));
  ASSERT_TRUE(Press("Next Arrow"));
  ASSERT_TRUE(Press("Buy Vehicle Button"));
  // Only the store is changed, and PlayerData still holds the old 2,000. The refusal below
  // therefore needs Accept to read the stored balance again.
  PlayerPrefs::SetInt("Currency", 10);  // spent elsewhere meanwhile
  ASSERT_TRUE(Press("Accept Button"));
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 10);
  EXPECT_FALSE(PlayerPrefs::HasKey("Formula Car 2"));
  // The confirm dialog gives way to the refusal, so the player learns why nothing was bought.
  EXPECT_EQ(UiQuery::TextOf("Prompt Title"), "NOT ENOUGH CURRENCY");
}

// Both kinds of purchase share one dialog with the same Accept and Cancel buttons, so a handler
// left over from the vehicle would buy it together with the track.
TEST_F(MenuTest, AfterCancellingAVehicleOnlyTheTracksHandlerRuns) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  SetCoins(100000);
  ASSERT_TRUE(Press("Career Button"));
  ASSERT_TRUE(Press("Next Arrow"));
  ASSERT_TRUE(Press("Buy Vehicle Button"));
  ASSERT_TRUE(Press("Cancel Button"));
  EXPECT_FALSE(Shown(m.promptPanel));
  // Back to the owned vehicle, since the Select button is shown only for an owned one.
  ASSERT_TRUE(Press("Prev Arrow"));
  ASSERT_TRUE(Press("Select Vehicle Button"));
  // The same arrow now moves through the tracks, from 0 to 1.
  ASSERT_TRUE(Press("Next Arrow"));
  ASSERT_EQ(m.state, State::TrackSelect);
  ASSERT_TRUE(Press("Buy Track Button"));
  EXPECT_EQ(UiQuery::TextOf("Prompt Text"), "Do you really want to purchase this track?");
  // One listener on each button means that opening the dialog replaced the old handlers and did
  // not add to them.
  EXPECT_EQ(m.accept->onClick.listenerCount(), 1);
  EXPECT_EQ(m.cancel->onClick.listenerCount(), 1);
  ASSERT_TRUE(Press("Accept Button"));
  EXPECT_EQ(PlayerData::currency, 100000 - m.menuTracks[1].price);
  EXPECT_EQ(PlayerPrefs::GetInt("Track #2"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Formula Car 2"));
  EXPECT_TRUE(Shown(m.raceButton));
}

// Leaves out SkipWelcome on purpose, so the store has no reward key when the menu loads.
TEST_F(MenuTest, TheWelcomeRewardIsOfferedOnceAndPaysWhenClaimed) {
  MenuManager& m = OpenMenu();
  EXPECT_TRUE(Shown(m.welcomeRewardPanel));
  // The key is written when the dialog is shown, before the claim.
  EXPECT_EQ(PlayerPrefs::GetInt("WELCOME_REWARD"), 1);
  EXPECT_FALSE(Press("Career Button")) << "the dialog lies over the main screen";
  ASSERT_TRUE(Press("Welcome Claim Button"));
  EXPECT_FALSE(Shown(m.welcomeRewardPanel));
  EXPECT_EQ(PlayerData::currency, kWelcomeReward);
  EXPECT_EQ(UiQuery::TextOf("Currency"), MenuManager::CurrencyText(kWelcomeReward));
  // Loading builds a new scene with a new manager, so the checks must use the new reference and
  // not m.
  MenuManager& again = OpenMenu();
  EXPECT_FALSE(Shown(again.welcomeRewardPanel));
}

// 999 and 1,000 lie on either side of the first separator; 2,147,483,647 is the largest 32-bit int
// and needs three.
TEST_F(MenuTest, CurrencyTextGroupsThousands) {
  const std::pair<int, const char*> cases[] = {{0, "₵0"},
                                               {999, "₵999"},
                                               {1000, "₵1,000"},
                                               {12500, "₵12,500"},
                                               {2147483647, "₵2,147,483,647"}};
  for (const auto& [amount, text] : cases) EXPECT_EQ(MenuManager::CurrencyText(amount), text);
}
