// The open menu switches language without a reload: its fixed labels, the
// state title and an open dialog's texts all re-render.
#include "engine/locale/localization.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "tests/menu/menu_fixture.h"

namespace {

using engine::UiQuery;

TEST_F(MenuTest, TheOpenMenuReRendersEveryTextWhenTheLanguageChanges) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  // One coin below the price of the car at index 1, which Next Arrow brings up, so pressing Buy
  // opens the currency dialog instead of a purchase.
  SetCoins(m.menuVehicles[1].price - 1);
  ASSERT_TRUE(Press("Career Button"));
  ASSERT_TRUE(Press("Next Arrow"));
  ASSERT_TRUE(Press("Buy Vehicle Button"));
  struct Case {
    const char* language;
    const char *state, *buy, *title, *text;
  };
  const Case cases[] = {
      {"ChineseSimplified", "选择赛车", "购买", "货币不足", "你的货币不足以购买这辆赛车"},
      {"Arabic", "اختيار السيارة", "شراء", "العملة غير كافية",
       "ليست لديك عملة كافية لشراء هذه السيارة"},
      {"English", "VEHICLE SELECT", "BUY", "NOT ENOUGH CURRENCY",
       "You do not have enough currency to buy this vehicle"},
  };
  // The dialog was opened once, before the loop, and nothing is pressed in here, so each text can
  // only come from the language change itself. Neighbouring cases differ in every string, so a
  // label left over from the previous one fails.
  for (const Case& c : cases) {
    ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(c.language));
    EXPECT_EQ(UiQuery::TextOf("Menu State"), c.state) << c.language;
    EXPECT_EQ(UiQuery::TextOf("Buy Vehicle Button Label"), c.buy) << c.language;
    EXPECT_EQ(UiQuery::TextOf("Prompt Title"), c.title) << c.language;
    EXPECT_EQ(UiQuery::TextOf("Prompt Text"), c.text) << c.language;
  }
}

// The free race's type and difficulty options read in the language, and the
// chosen option (stored by its place) survives the change.
TEST_F(MenuTest, FreeRaceOptionsAreNamedInTheLanguageAndKeepTheChoice) {
  SkipWelcome();
  engine::PlayerPrefs::SetInt("TRACK_SELECTION_FREE_MODE", 1);  // the free-race track list
  MenuManager& m = OpenMenu();
  ASSERT_TRUE(m.trackSelectFreeModePanel->activeInHierarchy());
  // These pointers are fetched once and read after every switch, so the dropdowns must outlive a
  // language change.
  engine::Dropdown* type = m.freeRaceType.Get();
  engine::Dropdown* difficulty = m.aiDifficultyDropdown.Get();
  ASSERT_TRUE(type && difficulty);
  // Neither choice is 0, so a switch that put a dropdown back to its first option would show up
  // below.
  type->SetValue(1);
  difficulty->SetValue(2);
  struct Case {
    const char* language;
    const char *lapKnockout, *hard;
  };
  const Case cases[] = {
      {"English", "Lap Knockout", "Hard"},
      {"Arabic", "إقصاء كل لفة", "صعب"},
      {"ChineseSimplified", "逐圈淘汰", "困难"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(c.language));
    // Stops the test on a wrong count before options[1] is indexed.
    ASSERT_EQ(type->options.size(), 4u) << c.language;
    EXPECT_EQ(type->options[1].text, c.lapKnockout) << c.language;
    EXPECT_EQ(difficulty->options[2].text, c.hard) << c.language;
    EXPECT_EQ(type->value(), 1) << c.language;
    EXPECT_EQ(difficulty->value(), 2) << c.language;
  }
  // Checked after the Chinese case: the preference still holds LapKnockout, neither 逐圈淘汰 nor the
  // spaced English label.
  EXPECT_EQ(engine::PlayerPrefs::GetString("RaceType"), "LapKnockout") << "the stored name stays";
}

}  // namespace
