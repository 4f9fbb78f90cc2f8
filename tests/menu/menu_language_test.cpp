// The open menu switches language without a reload: its fixed labels, the
// state title and an open dialog's texts all re-render.
#include "engine/locale/localization.h"
#include "tests/menu/menu_fixture.h"

namespace {

using engine::UiQuery;

TEST_F(MenuTest, TheOpenMenuReRendersEveryTextWhenTheLanguageChanges) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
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
  for (const Case& c : cases) {
    ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(c.language));
    EXPECT_EQ(UiQuery::TextOf("Menu State"), c.state) << c.language;
    EXPECT_EQ(UiQuery::TextOf("Buy Vehicle Button Label"), c.buy) << c.language;
    EXPECT_EQ(UiQuery::TextOf("Prompt Title"), c.title) << c.language;
    EXPECT_EQ(UiQuery::TextOf("Prompt Text"), c.text) << c.language;
  }
}

}  // namespace
