// The tournament manager: one per run across scene loads, the brackets it
// fills, and its answers to the race.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_loop.h"
#include "tests/tournament/manager_fixture.h"

namespace {

TEST_F(ManagerTest, TheFirstManagerLivesAcrossSceneLoadsAndASecondIsRemoved) {
  // The plain pointer is good across the loads below only because the manager outlives the scene
  // that made it.
  TournamentManager* first = &manager();
  // The selection serves as a mark: if it is still 2 after the loads, the state of the first
  // manager was kept and not built anew.
  first->SelectTournament(2);
  engine::SceneManager::LoadSceneNow("Race");
  EXPECT_EQ(TournamentManager::Instance.Get(), first);
  engine::SceneManager::LoadSceneNow("Menu");  // builds another manager
  // The count below is taken after a whole frame, so that a removal put off until the frame's end
  // has been carried out.
  engine::FrameLoop::Frame(0.02f);
  EXPECT_EQ(TournamentManager::Instance.Get(), first);
  EXPECT_EQ(first->SelectedTournamentIndex(), 2);
  int managers = 0;
  // Looks through every running scene, since the surviving manager need not belong to the "Menu"
  // scene just loaded. Only root objects are searched, so a manager placed under a parent would be
  // missed.
  for (engine::Scene* scene : engine::SceneManager::RunningScenes())
    for (engine::GameObject* go : scene->GetRootGameObjects())
      if (go->GetComponent<TournamentManager>()) ++managers;
  EXPECT_EQ(managers, 1);
  EXPECT_TRUE(log.Contains("A TournamentManager is already live"));
  // The race's questions stay answered by the first.
  EXPECT_TRUE(RaceLinks::tournamentEndCurrentRace);
}

TEST_F(ManagerTest, ShippedDataOffersTournamentsWithTrophies) {
  TournamentManager& m = manager();
  // Other tests here select index 2 and read tournaments[1], so they depend on at least three
  // being shipped.
  ASSERT_GE(m.tournaments.size(), 3u);
  for (const auto& t : m.tournaments) {
    EXPECT_FALSE(t->title.empty());
    EXPECT_GT(t->winPrizeCoins, t->entryFeeCoins);
    ASSERT_TRUE(t->winPrizeTrophy && t->winPrizeTrophy->texture);
    EXPECT_EQ(t->winPrizeTrophy->texture->width(), 128);
  }
  EXPECT_EQ(m.racerNamesForAi.front(), "威廉");
  EXPECT_EQ(m.racerNamesForAi.size(), 15u);
  EXPECT_GE(m.avatarsForAi.size(), 1u);
}

// One stored name and the name the player's entry must then show.
struct NameCase {
  std::string name;
  std::optional<std::string> stored;  // none: key absent
  std::string shown;
};

class PlayerEntryNameTest : public ManagerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PlayerEntryNameTest, ThePlayersEntryCarriesTheStoredNameOrYou) {
  const NameCase& c = GetParam();
  // Must be stored before PopulateMeta, which puts the name on the entries. An absent key and an
  // empty text are separate cases with the same answer.
  if (c.stored) engine::PlayerPrefs::SetString("PlayerName", *c.stored);
  auto avatar = std::make_shared<engine::Sprite>();
  TournamentLinks::playerAvatar = [avatar] { return avatar; };
  manager().PopulateMeta();
  for (const auto& t : manager().tournaments) {
    const auto& qf0 = *t->quarterFinal[0];
    // A coin picks the player's slot at each fill, so the entry is looked for in both. If neither
    // holds the player, racer2 is taken and the next check fails.
    const TournamentRacerPtr player = qf0.racer1->isPlayer ? qf0.racer1 : qf0.racer2;
    ASSERT_TRUE(player->isPlayer);
    EXPECT_EQ(player->name, c.shown);
    // Compares pointers: each bracket's entry must carry the very sprite that the link returned.
    EXPECT_EQ(player->avatarImage, avatar);
  }
}

// Spaces at the ends are ignored when judging a name but kept when showing it: "  (无名) " counts as
// no name and becomes "你", while " Ann " stays " Ann ". The placeholder must match in full, so
// "(无名)2" is an ordinary name.
INSTANTIATE_TEST_SUITE_P(
    Names, PlayerEntryNameTest,
    ::testing::Values(NameCase{"Absent", std::nullopt, "你"}, NameCase{"Empty", "", "你"},
                      NameCase{"Whitespace", " \t ", "你"}, NameCase{"NoName", "(无名)", "你"},
                      NameCase{"NoNameInSpaces", "  (无名) ", "你"},
                      NameCase{"Chinese", "小明", "小明"}, NameCase{"Latin", "ann", "ann"},
                      NameCase{"KeptAsStored", " Ann ", " Ann "},
                      NameCase{"NoNamePlusMore", "(无名)2", "(无名)2"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ManagerTest, PopulateFillsEveryEntryAndOnePlayerPerBracket) {
  TournamentManager& m = manager();
  m.PopulateMeta();
  // Without a picture from the menu the player wears the data's helmet.
  ASSERT_TRUE(m.playerAvatarFallback);
  const auto& qf0 = *m.tournaments[0]->quarterFinal[0];
  EXPECT_EQ((qf0.racer1->isPlayer ? qf0.racer1 : qf0.racer2)->avatarImage, m.playerAvatarFallback);
  for (const auto& t : m.tournaments) {
    int players = 0;
    for (size_t j = 0; j < 4; ++j)
      for (const auto& e : {t->quarterFinal[j]->racer1, t->quarterFinal[j]->racer2}) {
        if (e->isPlayer) {
          ++players;
          // The player may only sit in quarter-final 0; the tests that expect the player's match
          // first rely on it.
          EXPECT_EQ(j, 0u);
          continue;
        }
        EXPECT_NE(std::find(m.racerNamesForAi.begin(), m.racerNamesForAi.end(), e->name),
                  m.racerNamesForAi.end());
        EXPECT_NE(std::find(m.avatarsForAi.begin(), m.avatarsForAi.end(), e->avatarImage),
                  m.avatarsForAi.end());
      }
    EXPECT_EQ(players, 1);
  }

  // In debug mode the computer takes the player's place as well, so a refill must leave no entry
  // marked as the player in any bracket.
  m.isDebug = true;
  m.PopulateMeta();
  for (const auto& e : AllEntries()) EXPECT_FALSE(e->isPlayer);
}

TEST_F(ManagerTest, ThePlayersSlotIsAFairCoin) {
  int first = 0;
  constexpr int kStarts = 600;
  for (int i = 0; i < kStarts; ++i) {
    manager().PopulateMeta();
    if (manager().tournaments[0]->quarterFinal[0]->racer1->isPlayer) ++first;
  }
  // Allows 264 to 336 of 600, about three standard deviations of 0.02 each side. SetUp's seed is
  // not set again in the loop, so the count repeats from run to run.
  EXPECT_NEAR(first / static_cast<double>(kStarts), 0.5, 0.06);
}

TEST_F(ManagerTest, StartingAgainBeginsWithAFreshBracket) {
  TournamentManager& m = manager();
  Tournament& t = *m.tournaments[1];
  m.SelectTournament(1);
  bool inRace = true;
  // The link writes to a local that starts as true, so the checks below pass only if the start
  // itself reports false.
  TournamentLinks::setPlayerInTournamentRace = [&](bool v) { inRace = v; };
  // Covers both ways a run can end: with true the player loses QF0 and cancels after one match,
  // with false the player wins and all seven matches are played.
  for (const bool cancelFirst : {true, false}) {
    SCOPED_TRACE(cancelFirst ? "after a cancel" : "after a completed run");
    t.StartTournament();
    EXPECT_FALSE(inRace);
    for (int guard = 0; guard < 10 && t.IsRunning(); ++guard) {
      t.FindNextRace();
      t.CurrentRace()->StartRace();
      if (t.CurrentRace()->IsPlayerRace()) {
        t.EndCurrentRace(!cancelFirst);
        if (cancelFirst) t.CancelCurrentTournament();
      } else {
        t.EndCurrentRaceWithRandomWinner();
      }
    }
    ASSERT_FALSE(t.IsRunning());
    // Set back to true so that the second start has to clear it again.
    inRace = true;
    t.StartTournament();
    EXPECT_FALSE(inRace);
    EXPECT_TRUE(t.IsRunning());
    EXPECT_EQ(t.CurrentRace(), t.quarterFinal[0]);
    EXPECT_EQ(t.quarterFinalRaceIndex, 1);
    EXPECT_EQ(t.semiFinalRaceIndex, 0);
    EXPECT_FALSE(t.isCompleted);
    // After the completed run this fails if the old final's winner is carried over into the new
    // bracket.
    EXPECT_FALSE(t.TournamentWinner());
    for (const auto& match : t.quarterFinal) {
      EXPECT_EQ(match->raceState, TournamentRaceState::AWAITING_PLAYERS);
      EXPECT_FALSE(match->Winner());
    }
    for (const auto& match : t.semiFinal)
      EXPECT_EQ(match->raceState, TournamentRaceState::AWAITING_PLAYERS);
    EXPECT_EQ(t.final->raceState, TournamentRaceState::AWAITING_PLAYERS);
    EXPECT_TRUE(t.quarterFinal[0]->IsPlayerRace());
    t.CancelCurrentTournament();
  }
}

TEST_F(ManagerTest, ARefreshOfTheBracketsEndsARunningTournament) {
  // The selection panel refills every bracket each time it is shown; a
  // tournament left half-way cannot then be resumed without a new fee.
  Tournament& t = *manager().SelectedTournament();
  t.StartTournament();
  ASSERT_TRUE(t.IsRunning());
  // Refilling also drops the current match, so nothing of the old run is left to go on with.
  manager().PopulateMeta();
  EXPECT_FALSE(t.IsRunning());
  EXPECT_FALSE(t.CurrentRace());
}

TEST_F(ManagerTest, SelectionsOutsideTheListAreIgnored) {
  TournamentManager& m = manager();
  m.SelectTournament(1);
  // The list's size is the first index past its end, the nearest wrong value above; each refusal
  // must keep the earlier selection of 1.
  for (int bad : {-1, static_cast<int>(m.tournaments.size()), 1000}) {
    m.SelectTournament(bad);
    EXPECT_EQ(m.SelectedTournamentIndex(), 1);
  }
  EXPECT_TRUE(log.Contains("There is no tournament -1"));
  EXPECT_EQ(m.SelectedTournament(), m.tournaments[1].get());
}

TEST_F(ManagerTest, DataWithoutNamesOrAvatarsOffersNoTournament) {
  TournamentManager& m = manager();
  TournamentData data;
  data.aiAvatars.push_back({"one", {}, {}, {}, {}});
  // An otherwise usable tournament and one avatar: the missing names alone must empty the list.
  data.tournaments.push_back({"Cup", 1, 2, {}});
  m.UseData(data);  // no names
  EXPECT_TRUE(m.tournaments.empty());
  EXPECT_EQ(m.SelectedTournament(), nullptr);
  m.PopulateMeta();  // nothing to fill, nothing breaks
  m.SelectTournament(0);
  EXPECT_TRUE(log.Contains("No tournaments are offered"));
  // The race may ask while nothing is selected, so the links must answer "not completed" and give
  // no opponent name.
  EXPECT_FALSE(RaceLinks::tournamentIsCompleted());
  EXPECT_FALSE(RaceLinks::tournamentOpponentName());
}

TEST_F(ManagerTest, TheRaceAsksTheSelectedTournament) {
  TournamentManager& m = manager();
  m.SelectTournament(2);
  Tournament& t = *m.SelectedTournament();
  t.StartTournament();
  const auto& qf0 = *t.CurrentRace();
  // The opponent is in whichever slot the coin did not give to the player.
  const std::string opponent = qf0.racer1->isPlayer ? qf0.racer2->name : qf0.racer1->name;
  ASSERT_TRUE(RaceLinks::tournamentOpponentName);
  EXPECT_EQ(RaceLinks::tournamentOpponentName(), opponent);

  t.CurrentRace()->StartRace();
  RaceLinks::tournamentEndCurrentRace(true);
  // The player's end leaves QF0 current, so the question is still about the match just raced.
  EXPECT_TRUE(RaceLinks::tournamentPlayerWon());
  EXPECT_FALSE(RaceLinks::tournamentIsCompleted());
  // A second finish of the same race (a Restart) reports the first result.
  RaceLinks::tournamentEndCurrentRace(false);
  EXPECT_TRUE(RaceLinks::tournamentPlayerWon());
  RaceLinks::tournamentCancel();
  EXPECT_FALSE(t.IsRunning());
  EXPECT_FALSE(m.tournaments[0]->IsRunning());
}

}  // namespace
