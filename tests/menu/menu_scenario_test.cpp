// The whole loop, driven by pressing the menu's and the results screen's
// buttons by name: a career race from the main screen to the results and
// back to the menu with the reward and the next track unlocked; a free race
// that unlocks nothing; buying a car with enough currency and failing to buy
// one without; a paint job that survives leaving the menu and shows on the
// car in the race.
//
// The player's car is driven by the computer. The opponents are held on the
// grid after the start so the player wins every time whatever the driving
// code does: the subject is the menu and what it hands over, not the race.
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/find.h"
#include "menu_fixture.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "race_ui/race_ui.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/car/vexa_car_controller.h"

using engine::PlayerPrefs;
using engine::UiQuery;
using State = MenuManager::State;

class MenuScenarioTest : public MenuTest {
 protected:
  // Runs the loaded race until its results offer the exit; false when
  // that never happened within the limit.
  bool RaceToResults(int maxFrames = 40000) {
    bool handed = false;
    for (int i = 0; i < maxFrames; ++i) {
      Frames(1);
      RaceManager* race = RaceManager::instance.Get();
      if (!race) continue;
      if (engine::GameObject* player = race->GetSpawnedPlayer(); player && !handed)
        handed = HandToComputerDriver(*player) != nullptr;
      if (race->raceStarted)
        for (Statistics* s : engine::FindObjectsOfType<Statistics>())
          if (!s->IsPlayer())
            if (auto* car = s->GetComponent<Vexa_CarControllerV3>()) car->canControl = false;
      if (race->raceState == RaceState::Complete &&
          UiQuery::IsReachable(engine::GameObject::Find("Exit Button")))
        return true;
    }
    return false;
  }
  // Frames until the menu scene is the active one again.
  MenuManager* BackInTheMenu(int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      Frames(1);
      engine::Scene* scene = engine::SceneManager::GetActiveScene();
      if (scene && scene->name() == kMenuSceneName && MenuManager::instance.Get()) {
        Frames(2);
        return MenuManager::instance.Get();
      }
    }
    return nullptr;
  }
  // Frames until the race scene is active.
  bool InTheRace(const std::string& scene, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      Frames(1);
      if (engine::Scene* s = engine::SceneManager::GetActiveScene(); s && s->name() == scene)
        return true;
    }
    return false;
  }
};

TEST_F(MenuScenarioTest, CareerRaceAndBackThenFreeRaceThenBuyingAndPainting) {
  engine::Random::InitState(7);
  MenuManager* m = &OpenMenu();
  ASSERT_TRUE(Press("Welcome Claim Button"));
  const int start = PlayerData::currency;
  ASSERT_EQ(start, kWelcomeReward);

  // ---- career: main → vehicles → tracks → race ----
  ASSERT_TRUE(Press("Career Button"));
  EXPECT_EQ(m->state, State::VehicleSelect);
  ASSERT_TRUE(Press("Select Vehicle Button"));
  EXPECT_EQ(m->state, State::TrackSelect);
  EXPECT_EQ(UiQuery::TextOf("Track Name"), "Track #1");
  const int reward = m->menuTracks[0].coinsRewardAfterCompletion;
  const std::string scene = m->menuTracks[0].sceneName;
  ASSERT_TRUE(Press("Race Button"));
  EXPECT_EQ(m->state, State::Loading);
  ASSERT_TRUE(InTheRace(scene));
  EXPECT_EQ(RaceLinks::GameModeNow(), GameMode::CAREER);
  ASSERT_TRUE(RaceToResults());
  EXPECT_EQ(RaceManager::instance->GetSpawnedPlayer()->GetComponent<Statistics>()->rank, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Track #2"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("TrackIndex"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedTrack"), 1);

  // ---- results → Exit → the menu, richer ----
  ASSERT_TRUE(Press("Exit Button"));
  m = BackInTheMenu();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->state, State::Main);
  EXPECT_EQ(PlayerData::currency, start + reward);
  EXPECT_EQ(UiQuery::TextOf("Currency"), MenuManager::CurrencyText(start + reward));
  EXPECT_TRUE(m->menuTracks[1].unlocked);
  EXPECT_EQ(m->trackIndex, 1) << "the next career track is shown";

  // ---- a free race: a win unlocks nothing ----
  ASSERT_TRUE(Press("Free Mode Button"));
  ASSERT_TRUE(Press("Select Vehicle Button"));
  ASSERT_TRUE(Press("Prev Arrow"));  // back to Track #1
  ASSERT_EQ(m->trackIndex, 0);
  ASSERT_TRUE(Tap("Laps Dropdown"));
  ASSERT_TRUE(Tap("Laps Dropdown Item 0"));  // one lap
  ASSERT_TRUE(Press("Race Button"));
  EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 1);
  ASSERT_TRUE(InTheRace(scene));
  EXPECT_EQ(RaceLinks::GameModeNow(), GameMode::FREE);
  ASSERT_TRUE(RaceToResults());
  EXPECT_FALSE(PlayerPrefs::HasKey("Track #3"));
  EXPECT_EQ(PlayerPrefs::GetInt("TrackIndex"), 0) << "a free race leaves the career where it was";
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedTrack"), 1);
  ASSERT_TRUE(Press("Next Button"));
  m = BackInTheMenu();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->state, State::TrackSelect) << "Next goes on to the free-race track list";
  EXPECT_TRUE(m->trackSelectFreeModePanel->activeInHierarchy());
  EXPECT_EQ(PlayerData::currency, start + reward + 100);
  ASSERT_TRUE(Press("Back Button"));
  ASSERT_TRUE(Press("Back Button"));
  ASSERT_EQ(m->state, State::Main);

  // ---- buying: enough for the second car, not for the last ----
  const int balance = PlayerData::currency;
  ASSERT_TRUE(Press("Career Button"));
  ASSERT_TRUE(Press("Next Arrow"));
  const int price = m->menuVehicles[1].price;
  ASSERT_GE(balance, price);
  ASSERT_TRUE(Press("Buy Vehicle Button"));
  ASSERT_TRUE(Press("Accept Button"));
  EXPECT_EQ(PlayerData::currency, balance - price);
  EXPECT_EQ(PlayerPrefs::GetInt(m->menuVehicles[1].name), 1);
  ASSERT_TRUE(Press("Prev Arrow"));
  ASSERT_TRUE(Press("Prev Arrow"));  // the dearest car, last in the list
  const MenuVehicle& dear = m->menuVehicles.back();
  ASSERT_LT(PlayerData::currency, dear.price);
  ASSERT_TRUE(Press("Buy Vehicle Button"));
  EXPECT_EQ(UiQuery::TextOf("Prompt Title"), "NOT ENOUGH CURRENCY");
  ASSERT_TRUE(Press("Accept Button"));
  EXPECT_EQ(PlayerData::currency, balance - price);
  EXPECT_FALSE(PlayerPrefs::HasKey(dear.name));

  // ---- paint the first car, leave the menu and come back ----
  ASSERT_TRUE(Press("Next Arrow"));  // past the end, round to the first
  ASSERT_EQ(m->vehicleIndex, 0);
  ASSERT_TRUE(Press("Customize Button"));
  ASSERT_TRUE(Press("Color 1"));
  ASSERT_TRUE(Press("Buy Cart Button"));
  ASSERT_TRUE(Press("Accept Button"));
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentBodyColorFormula Car 1"), 1);
  const engine::Color paint = m->bodyColors[1].visualUpgrade[0].texture->GetPixel(0, 0);
  ASSERT_TRUE(Press("Select Vehicle Button"));
  const std::string next = m->menuTracks[static_cast<size_t>(m->trackIndex)].sceneName;
  ASSERT_TRUE(Press("Race Button"));
  ASSERT_TRUE(InTheRace(next));
  Frames(3);
  // The car in the race wears it, and only the player's car.
  engine::GameObject* player = RaceManager::instance->GetSpawnedPlayer();
  ASSERT_NE(player, nullptr);
  bool painted = false;
  for (auto* r : player->GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r->sharedMaterial && r->sharedMaterial->mainTexture &&
        r->sharedMaterial->mainTexture->GetPixel(0, 0) == paint)
      painted = true;
  EXPECT_TRUE(painted);
  EXPECT_EQ(content::GameContent::Instance().materials(0).body->mainTexture, nullptr)
      << "stock material untouched";
  ASSERT_TRUE(RaceToResults());
  ASSERT_TRUE(Press("Exit Button"));
  m = BackInTheMenu();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->menuVehicles[0].vehicleBody->mainTexture->GetPixel(0, 0), paint)
      << "still painted in the garage";
}
