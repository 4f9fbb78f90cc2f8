// The tournament as a player meets it, headless: the menu's buttons pressed
// by name, the bracket screen in the race scene, the player's races in
// "CarRace" (driven by the computer, scripted to win or lose), the result
// panels, the win cut-scene, Restart, and back to the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_query.h"
#include "menu/menu_manager.h"
#include "menu/menu_scene.h"
#include "race/core/player_data.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race_ui/race_ui.h"
#include "shell/game/game_manager.h"
#include "tests/support/engine_test.h"
#include "tests/tournament/race_script.h"
#include "tournament/manager/tournament_links.h"
#include "tournament/manager/tournament_manager.h"
#include "tournament/screens/tournament_screens.h"
#include "tournament/screens/tournament_tree.h"
#include "vehicles/ai/computer_driver.h"

namespace {

using engine::UiQuery;

// The tests move simulated time on in fixed frames through RunUntil, which also gives the player's
// car to the computer. The static helpers share handed_, the car last given over; ToNextRace
// clears it and waits for it to be set again.
class TournamentGameTest : public EngineTest {
 protected:
  void SetUp() override {
    // The final 0 keeps a value already set in the environment.
    setenv("RACER_AUDIO", "null", 0);
    engine::Log::SetStderrEnabled(false);
    engine::Screen::SetSize(1280, 720);
    // A fixed seed makes the random draws repeat from run to run, so a failure can be reproduced.
    engine::Random::InitState(3);
    GameManager::Instance();
    InstallTournamentScreens();
    RegisterMenuScene();
    engine::PlayerPrefs::SetInt("WELCOME_REWARD", 1);
  }
  // These hooks are static and outlive the fixture; left set, they would carry over into the next
  // test in the same process.
  void TearDown() override {
    MenuSceneLinks::addSceneParts = nullptr;
    content::RaceSceneLinks::addSceneParts = nullptr;
    MenuManager::openTournaments = nullptr;
    MenuManager::tournamentRaceAllowed = nullptr;
  }

  // Writes the stored amount first and then has PlayerData load it, so the running game and the
  // store agree.
  static void SetCoins(int amount) {
    engine::PlayerPrefs::SetInt("Currency", amount);
    PlayerData::LoadCurrency();
  }
  // Reads the store, not PlayerData; -1 tells a key that was never written from a balance of zero.
  static int Coins() { return engine::PlayerPrefs::GetInt("Currency", -1); }
  static std::string Scene() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }
  static bool Shown(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  // Frames until `done` holds; the player's car in "CarRace" goes to the
  // computer. False at the limit (simulated seconds).
  static bool RunUntil(const std::function<bool()>& done, float seconds) {
    // The condition is tested after a frame, so one frame runs even if it already holds. A limit
    // of 0.04 gives two frames, and a predicate that returns false turns the call into a plain
    // wait.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      engine::FrameLoop::Frame(0.02f);
      if (Scene() == "CarRace")
        if (RaceManager* race = RaceManager::instance.Get())
          if (engine::GameObject* car = race->GetSpawnedPlayer(); car && handed_.Get() != car) {
            // Comparing with handed_ keeps the same car from being given over again on the next
            // frame, while a new race's car triggers it afresh. This comes before done(), so a
            // condition on handed_ can hold in the same frame.
            HandToComputerDriver(*car);
            handed_ = car;
          }
      if (done()) return true;
    }
    return false;
  }
  static bool Press(const std::string& name) {
    if (!UiQuery::TapButton(name)) return false;
    // Two frames let the interface act on the tap before the caller looks; the comma drops
    // RunUntil's false and returns true.
    return RunUntil([] { return false; }, 0.04f), true;
  }
  void OpenMenuAndTournaments() {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kMenuSceneName));
    RunUntil([] { return false; }, 0.04f);
    ASSERT_TRUE(Press("Tournament Button"));
    ASSERT_TRUE(Shown("Tournament Panel"));
  }
  // From the menu's start press to the player's next race under way.
  static bool ToNextRace() {
    // Call this before the next race starts, because the manager noted here must be the old one.
    // The scene name alone would not do, as the bracket also opens in "CarRace" between races; a
    // different manager and a car already given over mark the new race.
    const engine::Ref<RaceManager> before = RaceManager::instance;
    handed_ = nullptr;
    return RunUntil(
        [before] {
          return Scene() == "CarRace" && RaceManager::instance.Get() != before.Get() &&
                 handed_.Get();
        },
        60.0f);
  }
  // The text of the named child of a bracket box.
  static std::string BoxText(const std::string& box, const std::string& child) {
    // Several boxes have a child of the same name, such as RaceState, so the search stays inside
    // one box. The two fallback strings show in a failed comparison which part was not found.
    engine::GameObject* go = engine::GameObject::Find(box);
    if (!go) return "<no box>";
    for (engine::Text* t : go->GetComponentsInChildren<engine::Text>(true))
      if (t->gameObject()->name() == child) return t->text;
    return "<no text>";
  }
  // Needs a tournament to be selected already, as the tests do by pressing a card.
  Tournament& Selected() { return *TournamentManager::Instance->SelectedTournament(); }

  static inline engine::Ref<engine::GameObject> handed_;
};

TEST_F(TournamentGameTest, TheCardsShowEachTournamentAndTooFewCoinsStartNothing) {
  SetCoins(1000);
  OpenMenuAndTournaments();
  const auto& tournaments = TournamentManager::Instance->tournaments;
  for (size_t i = 0; i < tournaments.size(); ++i) {
    EXPECT_EQ(UiQuery::TextOf("Card Title " + std::to_string(i)), tournaments[i]->title);
    EXPECT_EQ(UiQuery::TextOf("Entry Fee " + std::to_string(i)),
              std::to_string(tournaments[i]->entryFeeCoins));
    EXPECT_EQ(UiQuery::TextOf("Prize " + std::to_string(i)),
              std::to_string(tournaments[i]->winPrizeCoins));
    EXPECT_EQ(UiQuery::FindImage("Trophy " + std::to_string(i))->sprite,
              tournaments[i]->winPrizeTrophy);
  }
  ASSERT_TRUE(Press("Tournament Card 1"));  // 1500 coins to enter
  EXPECT_EQ(TournamentManager::Instance->SelectedTournamentIndex(), 1);
  ASSERT_TRUE(Press("Tournament Start Button"));
  // The message says there are not enough coins: 1000 against a fee of 1500. The checks after it
  // show that the refusal leaves the coins and the tournament untouched and the panel open.
  EXPECT_EQ(UiQuery::TextOf("Tournament Info"), "没有足够的金币!");
  EXPECT_EQ(Coins(), 1000);
  EXPECT_FALSE(Selected().IsRunning());
  EXPECT_NE(GameManager::Instance().currentGameMode, GameMode::CHAMPIONSHIP);
  EXPECT_TRUE(Shown("Tournament Panel"));
  // The message fades in red and out again.
  RunUntil([] { return false; }, 0.4f);
  EXPECT_GT(UiQuery::FindText("Tournament Info")->color.a, 0.9f);
  EXPECT_FLOAT_EQ(UiQuery::FindText("Tournament Info")->color.r, 1.0f);
  // With Press's two frames, 0.44 seconds have passed at the look above and 2.64 at the one below.
  RunUntil([] { return false; }, 2.2f);
  EXPECT_LT(UiQuery::FindText("Tournament Info")->color.a, 0.05f);

  // Play in tournament mode without an entered tournament opens the cards.
  ASSERT_TRUE(Press("Tournament Back Button"));
  MenuManager::instance->SelectMode(2);
  MenuManager::instance->Play();
  EXPECT_TRUE(Shown("Tournament Panel"));
  // The wait gives a scene load that should not have started time to show itself.
  RunUntil([] { return false; }, 1.0f);
  EXPECT_EQ(Scene(), kMenuSceneName);
}

TEST_F(TournamentGameTest, ALostQuarterFinalEndsTheTournamentWithoutAPrizeBackInTheMenu) {
  // One entry for each race the player drives, in order: a single loss here, three wins in the
  // next test.
  RaceScript script({false}, "CarRace");
  SetCoins(500);  // exactly the fee
  OpenMenuAndTournaments();
  ASSERT_TRUE(Press("Tournament Card 0"));
  ASSERT_TRUE(Press("Tournament Start Button"));
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CHAMPIONSHIP);
  // The menu loads the race scene; the bracket opens on the player's match.
  ASSERT_TRUE(RunUntil([] { return Shown("Tournament Bracket Panel"); }, 30.0f));
  EXPECT_NE(Scene(), "CarRace");
  const TournamentRacePtr qf0 = Selected().CurrentRace();
  EXPECT_EQ(qf0, Selected().quarterFinal[0]);
  ASSERT_TRUE(RunUntil([] { return UiQuery::TextOf("RaceState") == "等待玩家..."; }, 4.0f));
  ASSERT_TRUE(ToNextRace());
  EXPECT_TRUE(GameManager::Instance().isPlayerInTournamentRace);

  // The limit is simulated time: 1200 seconds are 60,000 frames of 0.02.
  const bool shownPanel = RunUntil([] { return Shown("Tournament Race Complete Panel"); }, 1200.0f);
  ASSERT_TRUE(shownPanel);
  EXPECT_EQ(qf0->raceState, TournamentRaceState::COMPLETED);
  EXPECT_FALSE(qf0->Winner()->isPlayer);
  // The player may stand in either slot of the quarter-final, so the expected labels follow the
  // side.
  const bool playerFirst = qf0->racer1->isPlayer;
  EXPECT_EQ(UiQuery::TextOf(playerFirst ? "Racer 1 Status" : "Racer 2 Status"), "RUNNER UP");
  EXPECT_EQ(UiQuery::TextOf(playerFirst ? "Racer 2 Status" : "Racer 1 Status"), "WINNER");
  EXPECT_TRUE(Selected().IsCancelled());
  EXPECT_EQ(TournamentTree::currentRaceUiObjId, 0);  // the end reset the boxes
  ASSERT_TRUE(RunUntil([] { return Scene() == kMenuSceneName; }, 12.0f));
  // The fee of 500 is not returned after a loss.
  EXPECT_EQ(Coins(), 0);
}

TEST_F(TournamentGameTest, AWonTournamentPaysThePrizeOnceAndARestartChangesNothing) {
  RaceScript script({true, true, true}, "CarRace");
  SetCoins(5000);
  OpenMenuAndTournaments();
  ASSERT_TRUE(Press("Tournament Card 0"));
  ASSERT_TRUE(Press("Tournament Start Button"));
  EXPECT_EQ(Coins(), 4500);
  // The reference is used through the later scene changes and the restart, so the selected
  // tournament must stay the same object throughout.
  Tournament& t = Selected();

  // Quarter-final, then the bracket again in "CarRace" for the semi-final
  // (the other quarter-finals decided at once), then the final.
  for (int race = 0; race < 3; ++race) {
    SCOPED_TRACE("race " + std::to_string(race));
    ASSERT_TRUE(ToNextRace());
    // Taken before the race ends: once it is decided and the bracket is back, CurrentRace gives
    // the next match, which is the first semi-final after the quarter-final.
    const TournamentRacePtr match = t.CurrentRace();
    ASSERT_TRUE(match->IsPlayerRace());
    if (race > 0) {
      EXPECT_TRUE(match->racer1->isPlayer);
    }
    if (race == 2) {
      EXPECT_EQ(match, t.final);
    }
    ASSERT_TRUE(
        RunUntil([&] { return match->raceState == TournamentRaceState::COMPLETED; }, 1200.0f));
    EXPECT_TRUE(match->Winner()->isPlayer);
    // No bracket follows the final; its cut-scene and closing panel are checked after the loop.
    if (race == 2) break;
    ASSERT_TRUE(RunUntil([] { return Shown("Tournament Race Complete Panel"); }, 4.0f));
    EXPECT_EQ(UiQuery::TextOf(match->racer1->isPlayer ? "Racer 1 Status" : "Racer 2 Status"),
              "WINNER");
    // The bracket again, in the same scene: the computer matches before
    // the player's next are decided and drawn in the frame it opens.
    ASSERT_TRUE(RunUntil([] { return Shown("Tournament Bracket Panel"); }, 6.0f));
    if (race == 0) {
      // Match 0 is the player's own and is checked below in both rounds. The expected text is
      // built from the actual winner, so the test does not depend on which computer racer got
      // through.
      for (int i = 1; i < 4; ++i) {
        const TournamentRacerPtr winner = t.quarterFinal[static_cast<size_t>(i)]->Winner();
        ASSERT_TRUE(winner);
        EXPECT_EQ(BoxText("Match QF" + std::to_string(i), "RaceState"), winner->name + " Wins!");
      }
      EXPECT_EQ(t.CurrentRace(), t.semiFinal[0]);
    } else {
      // The other semi-final has to be decided by now, since its winner is the player's opponent
      // in the final.
      EXPECT_EQ(t.semiFinal[1]->raceState, TournamentRaceState::COMPLETED);
      EXPECT_EQ(t.CurrentRace(), t.final);
    }
    EXPECT_EQ(BoxText("Match QF0", "RaceState"), t.quarterFinal[0]->Winner()->name + " Wins!");
  }
  EXPECT_TRUE(t.isCompleted);
  EXPECT_EQ(Coins(), 4500);  // not before the final panel shows
  ASSERT_TRUE(RunUntil([] { return Shown("Tournament Win Cutscene"); }, 6.0f));
  const int index = TournamentManager::Instance->SelectedTournamentIndex();
  EXPECT_TRUE(Shown("Trophy " + std::to_string(index)));
  ASSERT_TRUE(RunUntil([] { return Shown("Tournament Complete Panel"); }, 4.0f));
  EXPECT_EQ(UiQuery::TextOf("Racer 1 Status"), "WINNER");
  EXPECT_EQ(UiQuery::TextOf("Racer 2 Status"), "RUNNER UP");
  EXPECT_EQ(UiQuery::TextOf("Racer 1 Prize"), "2000");
  // 5000 less the fee of 500 plus the prize of 2000.
  EXPECT_EQ(Coins(), 6500);
  RunUntil([] { return false; }, 1.2f);
  EXPECT_EQ(UiQuery::TextOf("Win Remarks"), "You have won 2000 金币");
  // The panel reads again in each language, paying nothing more.
  struct LanguageCase {
    const char *language, *winner, *runnerUp, *remark;
  };
  // The Chinese row comes last and matches the remark seen before the loop, so the panel ends as
  // it began and the later check for "WINNER" still holds; straight after the Arabic row it would
  // not. The Arabic remark writes 2000 in Arabic-Indic digits.
  const LanguageCase languages[] = {
      {"English", "WINNER", "RUNNER UP", "You have won 2000 coins"},
      {"Arabic", "الفائز", "الوصيف", "لقد ربحت ٢٠٠٠ عملة"},
      {"ChineseSimplified", "WINNER", "RUNNER UP", "You have won 2000 金币"},
  };
  for (const LanguageCase& c : languages) {
    ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(c.language));
    RunUntil([] { return false; }, 1.2f);
    EXPECT_EQ(UiQuery::TextOf("Racer 1 Status"), c.winner) << c.language;
    EXPECT_EQ(UiQuery::TextOf("Racer 2 Status"), c.runnerUp) << c.language;
    EXPECT_EQ(UiQuery::TextOf("Win Remarks"), c.remark) << c.language;
    EXPECT_EQ(Coins(), 6500) << c.language;
  }

  // Restart: "CarRace" again, the final raced and lost this time.
  script.Then(false);
  RaceUI::instance->Restart();
  ASSERT_TRUE(ToNextRace());
  ASSERT_TRUE(RunUntil([] { return Shown("Tournament Complete Panel"); }, 1200.0f));
  // Losing the rerun changes neither the recorded winner nor the coins: the panel still names the
  // player as winner and the total stays at 6500.
  EXPECT_TRUE(t.TournamentWinner()->isPlayer);
  EXPECT_EQ(UiQuery::TextOf("Racer 1 Status"), "WINNER");
  EXPECT_EQ(Coins(), 6500);
  ASSERT_TRUE(Press("Tournament Exit Button"));
  ASSERT_TRUE(RunUntil([] { return Scene() == kMenuSceneName; }, 5.0f));
  EXPECT_EQ(Coins(), 6500);
}

}  // namespace
