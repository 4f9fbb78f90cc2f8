// The track screen's environment panel: level locks from the stored
// progress, the lock text, the real coins, and choosing an environment for
// the process by tapping its button (nothing stored).
#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/scene/find.h"
#include "engine/ui/text.h"
#include "menu/environment/environment_selection.h"
#include "menu_fixture.h"

namespace {

using State = MenuManager::State;

// A child of a panel's object, shown or not.
engine::GameObject* PartOf(const std::string& object, const char* child) {
  engine::GameObject* go = engine::GameObject::Find(object);
  engine::Transform* t = go ? go->transform()->Find(child) : nullptr;
  return t ? t->gameObject() : nullptr;
}
bool Shown(const std::string& object, const char* child) {
  engine::GameObject* go = PartOf(object, child);
  return go && go->activeInHierarchy();
}
std::string TextOf(engine::GameObject* go) {
  auto* t = go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
  return t ? t->text : "<missing>";
}

}  // namespace

class EnvironmentPanelTest : public MenuTest {
 protected:
  // The track screen with the player's progress at `selectedTrack`.
  EnvironmentSelection& OpenTracks(int selectedTrack, int coins = 0) {
    SkipWelcome();
    engine::PlayerPrefs::SetInt("SelectedTrack", selectedTrack);
    engine::PlayerPrefs::SetInt("TrackIndex", selectedTrack);
    SetCoins(coins);
    // The game's own language, whose texts the panel's are.
    engine::Localization::Instance().SetCurrentLanguage("ChineseSimplified");
    OpenMenu();
    EXPECT_TRUE(Press("Career Button"));
    EXPECT_TRUE(Press("Select Vehicle Button"));
    EXPECT_EQ(Menu().state, State::TrackSelect);
    auto* panel = engine::FindObjectOfType<EnvironmentSelection>();
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
};

TEST_F(EnvironmentPanelTest, LevelsLockEnvironmentsUntilThePlayerReachesThem) {
  // The shipped unlock levels: Day 1, Night 2, Evening 3, Mountains 4; the
  // player's level is the stored "SelectedTrack" + 1.
  struct Case {
    int selectedTrack;
    bool locked[4];  // Day, Night, Evening, Mountains
  };
  const Case cases[] = {{0, {false, true, true, true}},
                        {1, {false, false, true, true}},
                        {2, {false, false, false, true}},  // 3 < 4: still locked
                        {3, {false, false, false, false}},
                        {6, {false, false, false, false}}};
  const char* names[] = {"Day", "Night", "Evening", "Mountains"};
  for (const Case& c : cases) {
    SCOPED_TRACE("SelectedTrack " + std::to_string(c.selectedTrack));
    engine::LogCapture log;
    EnvironmentSelection& panel = OpenTracks(c.selectedTrack);
    EXPECT_TRUE(log.Contains("ENV SEL ==> " + std::to_string(c.selectedTrack)));
    ASSERT_EQ(panel.environments.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      const GameplayEnvironment& e = panel.environments[i];
      const std::string button = std::string("Env ") + names[i];
      EXPECT_EQ(e.locked, c.locked[i]) << button;
      EXPECT_EQ(Shown(button, "Lock"), c.locked[i]) << button;
      EXPECT_EQ(TextOf(PartOf(button, "Description")),
                c.locked[i] ? "将解锁在关卡 " + std::to_string(e.unlockAfterLevels) : "");
      // Tapping a locked one changes nothing; an open one is chosen.
      GameManager::Instance().currentSelectedEnvironment = EnvironmentEnum::DAY;
      ASSERT_TRUE(engine::UiQuery::TapButton(button)) << button;
      Frames(2);
      EXPECT_EQ(GameManager::Instance().currentSelectedEnvironment,
                c.locked[i] ? EnvironmentEnum::DAY : e.environmentType)
          << button;
    }
  }
}

TEST_F(EnvironmentPanelTest, TheLockTextFollowsTheLanguage) {
  OpenTracks(0);
  const std::string night = "Env Night";
  EXPECT_EQ(TextOf(PartOf(night, "Description")), "将解锁在关卡 2");
  engine::Localization::Instance().SetCurrentLanguage("English");
  Frames(1);
  EXPECT_EQ(TextOf(PartOf(night, "Description")), "UNLOCKS AT LEVEL 2");
  EXPECT_EQ(TextOf(PartOf(night, "Lock")), "LOCKED");
  EXPECT_EQ(TextOf(engine::GameObject::Find("Env Title")), "ENVIRONMENT");
}

TEST_F(EnvironmentPanelTest, TappingAnOpenEnvironmentChoosesItForTheRunAndStoresNothing) {
  OpenTracks(3, 1234567);
  EXPECT_EQ(TextOf(engine::GameObject::Find("Env Coins")), "1234567")
      << "the player's real coins, in decimal";
  ASSERT_TRUE(Press("Env Evening"));
  EXPECT_EQ(GameManager::Instance().currentSelectedEnvironment, EnvironmentEnum::EVENING);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("ENVIRONMENT"));
  // Only the chosen button is highlighted.
  for (const char* name : {"Day", "Night", "Evening", "Mountains"}) {
    EXPECT_EQ(Shown(std::string("Env ") + name, "Highlight"), std::string(name) == "Evening")
        << name;
  }
  ASSERT_TRUE(Press("Env Mountains"));
  EXPECT_EQ(GameManager::Instance().currentSelectedEnvironment, EnvironmentEnum::MOUNTAINS);
  // The next menu load takes the stored day/night again (absent: day).
  OpenMenu();
  EXPECT_EQ(GameManager::Instance().currentSelectedEnvironment, EnvironmentEnum::DAY);
}
