// The customize screen: previews on the shown car's own materials, the
// cart, ownership per vehicle, applying only what is owned, and the stored
// choice applied again when the menu loads.
#include "content/builder/scene/game_content.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "menu_fixture.h"

using engine::PlayerPrefs;
using engine::UiQuery;
using State = MenuManager::State;

namespace {
// An empty reference counts as not shown; otherwise the object and its parents must all be active.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
// Each colour holds one texture per vehicle, so both indices are needed. Neither is checked, and
// they must lie inside the lists.
engine::TexturePtr ColourTexture(MenuManager& m, int option, int vehicle) {
  return m.bodyColors[static_cast<size_t>(option)]
      .visualUpgrade[static_cast<size_t>(vehicle)]
      .texture;
}
}  // namespace

class CustomizeTest : public MenuTest {
 protected:
  // The welcome key and the coins are stored before the menu loads, because it reads them then.
  // The checks are EXPECT and not ASSERT, since gtest's ASSERT macros work only in functions
  // returning void.
  MenuManager& OpenCustomize(int coins = 0) {
    SkipWelcome();
    SetCoins(coins);
    MenuManager& m = OpenMenu();
    EXPECT_TRUE(Press("Career Button"));
    EXPECT_TRUE(Press("Customize Button"));
    EXPECT_EQ(m.state, State::Customize);
    return m;
  }
};

// Previews write into a material. If the showroom shared the stock one, trying a colour would also
// repaint the car used in the race.
TEST_F(CustomizeTest, TheShowroomCarHasItsOwnMaterialsNotTheStockOnes) {
  MenuManager& m = OpenCustomize();
  const content::VehicleMaterials& stock = content::GameContent::Instance().materials(0);
  ASSERT_NE(m.menuVehicles[0].vehicleBody, nullptr);
  EXPECT_NE(m.menuVehicles[0].vehicleBody, stock.body);
  const engine::TexturePtr before = stock.body->mainTexture;
  const engine::Color colour = stock.body->color;
  ASSERT_TRUE(Press("Color 1"));
  EXPECT_EQ(stock.body->mainTexture, before) << "the race's stock material is untouched";
  EXPECT_EQ(stock.body->color, colour);
}

// The paint is remembered at the first preview only. Were it taken at each one, Back after Color 1
// and Color 2 would bring back Color 1.
TEST_F(CustomizeTest, BackAfterTwoPreviewsRestoresThePaintFromBeforeTheFirst) {
  MenuManager& m = OpenCustomize();
  const engine::TexturePtr original = m.menuVehicles[0].vehicleBody->mainTexture;
  ASSERT_TRUE(Press("Color 1"));
  EXPECT_EQ(m.menuVehicles[0].vehicleBody->mainTexture, ColourTexture(m, 1, 0));
  ASSERT_TRUE(Press("Color 2"));
  EXPECT_EQ(m.menuVehicles[0].vehicleBody->mainTexture, ColourTexture(m, 2, 0));
  ASSERT_TRUE(Press("Back Button"));
  EXPECT_EQ(m.state, State::VehicleSelect);
  EXPECT_EQ(m.menuVehicles[0].vehicleBody->mainTexture, original);
  // -1 means that no colour is being previewed.
  EXPECT_EQ(m.selectedColorID, -1);
  EXPECT_EQ(m.incartCr, 0);
}

// The two buttons exclude each other: Apply shows while all previews are owned, and Buy as soon as
// one has a price.
TEST_F(CustomizeTest, OwnedPreviewsApplyForFreePricedOnesGoIntoTheCart) {
  MenuManager& m = OpenCustomize();
  EXPECT_FALSE(Shown(m.apply)) << "nothing previewed";
  EXPECT_FALSE(Shown(m.buy));
  ASSERT_TRUE(Press("Color 0"));  // free, owned from the start
  EXPECT_TRUE(Shown(m.apply));
  EXPECT_FALSE(Shown(m.buy));
  EXPECT_EQ(UiQuery::TextOf("Color 0 Price Text"), "Owned");
  ASSERT_TRUE(Press("Color 7"));
  ASSERT_TRUE(Press("Rim 5"));
  EXPECT_FALSE(Shown(m.apply));
  EXPECT_TRUE(Shown(m.buy));
  // Color 0 was replaced by Color 7 and counts no more; the cart holds one colour and one rim.
  const int total = m.bodyColors[7].price + m.rims[5].price;
  EXPECT_EQ(m.incartCr, total);
  // The ₵ sign takes three bytes in UTF-8, so substr(3) cuts exactly that sign: "₵2,500" would
  // become "2,500 Cr".
  EXPECT_EQ(UiQuery::TextOf("Cart Total Text"), MenuManager::CurrencyText(total).substr(3) + " Cr");
  EXPECT_EQ(UiQuery::TextOf("Color 7 Price Text"), "2,500");
}

// Two kinds of key are checked: "BodyColor" + option + vehicle name marks ownership, and
// "CurrentBodyColor" + vehicle name holds the option in use. Neither may appear for a colour that
// was not bought.
TEST_F(CustomizeTest, ApplyingLeavesUnownedOptionsOffAndUnstored) {
  MenuManager& m = OpenCustomize();
  const engine::TexturePtr original = m.menuVehicles[0].vehicleBody->mainTexture;
  ASSERT_TRUE(Press("Color 3"));
  m.ApplyCustomizationChanges();  // not reachable by its button with a full cart; called directly
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentBodyColorFormula Car 1"));
  EXPECT_FALSE(PlayerPrefs::HasKey("BodyColor3Formula Car 1"));
  EXPECT_EQ(m.menuVehicles[0].vehicleBody->mainTexture, original);
}

// The player pays once, 5,000 - 500 = 4,500, and the purchase also applies the colour and leaves
// the screen.
TEST_F(CustomizeTest, ABoughtColourIsOwnedForThatVehicleOnlyAndComesBackWithTheMenu) {
  MenuManager& m = OpenCustomize(5000);
  ASSERT_TRUE(Press("Color 1"));
  ASSERT_TRUE(Press("Buy Cart Button"));
  EXPECT_EQ(UiQuery::TextOf("Prompt Text"), "Do you really want to make this purchase?");
  ASSERT_TRUE(Press("Accept Button"));
  EXPECT_EQ(PlayerData::currency, 5000 - m.bodyColors[1].price);
  EXPECT_EQ(m.state, State::VehicleSelect);
  EXPECT_EQ(PlayerPrefs::GetInt("BodyColor1Formula Car 1"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentBodyColorFormula Car 1"), 1);
  EXPECT_EQ(m.menuVehicles[0].vehicleBody->mainTexture, ColourTexture(m, 1, 0));

  // On another vehicle the colour has its price again.
  PlayerPrefs::SetInt("Formula Car 2", 1);
  // Formula Car 2 was made owned in the store before this load, so that its Customize button can
  // be pressed below.
  MenuManager& again = OpenMenu();
  EXPECT_EQ(again.menuVehicles[0].vehicleBody->mainTexture, ColourTexture(again, 1, 0))
      << "applied at load";
  ASSERT_TRUE(Press("Career Button"));
  ASSERT_TRUE(Press("Next Arrow"));
  ASSERT_TRUE(Press("Customize Button"));
  EXPECT_EQ(UiQuery::TextOf("Color 1 Price Text"), "500");
}

// The arguments are the option and the vehicle index: rim 2 on index 3, whose name is "Formula Car
// 4". The car on show is index 0, so using the shown vehicle by mistake would write the wrong
// keys.
TEST_F(CustomizeTest, ARimAppliedToAnotherVehicleIsStoredUnderThatVehicle) {
  MenuManager& m = OpenCustomize();
  m.ApplyRimCustomization(2, 3);
  EXPECT_EQ(PlayerPrefs::GetInt("VehicleRim2Formula Car 4"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentRimFormula Car 4"), 2);
  EXPECT_EQ(m.menuVehicles[3].VehicleRims->mainTexture, m.rims[2].visualUpgrade[3].texture);
  EXPECT_FALSE(PlayerPrefs::HasKey("VehicleRim2Formula Car 1"));
}

// A stored choice is used only if it is inside the list and owned. Option 4 is inside it, but
// "BodyColor4Formula Car 1" was never stored.
TEST_F(CustomizeTest, StoredOptionsOutsideTheListOrNotOwnedAreSkippedAtLoad) {
  SkipWelcome();
  struct Case {
    const char* name;
    const char* key;
    int value;
  };
  const Case cases[] = {{"past the colours", "CurrentBodyColorFormula Car 1", 99},
                        {"negative rim", "CurrentRimFormula Car 1", -1},
                        {"colour never bought", "CurrentBodyColorFormula Car 1", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the key of the case before, which would otherwise still be read. This also removes
    // the welcome key, so it is set again.
    PlayerPrefs::DeleteAll();
    SkipWelcome();
    PlayerPrefs::SetInt(c.key, c.value);
    MenuManager& m = OpenMenu();
    const content::VehicleMaterials& stock = content::GameContent::Instance().materials(0);
    // The stock paint is recognised by its colour: the texture's first pixel equals the stock
    // material's colour.
    EXPECT_EQ(m.menuVehicles[0].vehicleBody->mainTexture->GetPixel(0, 0), stock.body->color)
        << "stock paint stays";
    // Skipping a bad value doesn't rewrite it.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.value);
  }
}
