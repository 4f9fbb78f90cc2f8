// The process-wide game state and what the race reads of it.
#include "shell/game/game_manager.h"

#include <gtest/gtest.h>

#include "race/core/race_links.h"
#include "shell/level/zenn_game_controller.h"
#include "tournament/manager/tournament_links.h"

TEST(GameManagerTest, ANewStateIsACareerDayWithTheRaceLinkedToIt) {
  // The links are cleared first so that the fallback can be read. Creating the game state below is
  // what connects them again.
  RaceLinks::ResetAll();
  EXPECT_EQ(RaceLinks::GameModeNow(), GameMode::FREE) << "no game state: the race takes free mode";
  GameManager::ResetForTests();
  GameManager& g = GameManager::Instance();
  EXPECT_EQ(g.currentGameMode, GameMode::CAREER);
  EXPECT_EQ(g.currentSelectedEnvironment, EnvironmentEnum::DAY);
  EXPECT_FALSE(g.Initialized);
  for (GameMode mode : {GameMode::FREE, GameMode::CHAMPIONSHIP, GameMode::CAREER}) {
    g.currentGameMode = mode;
    // The mode is changed on the state and read through the link, which shows that the link looks
    // at the live value and not at a copy from its creation.
    EXPECT_EQ(RaceLinks::GameModeNow(), mode);
  }
  EXPECT_EQ(&GameManager::Instance(), &g) << "one state for the whole process";
}

TEST(GameManagerTest, TheLevelControllerReadsAndWritesTheSharedCounters) {
  GameManager::ResetForTests();
  GameManager& g = GameManager::Instance();
  g.GameStatus = "Loose";
  // Calling an empty link would fail, so the test stops here if the game state has not set it.
  ASSERT_TRUE(LevelControllerLinks::prepareGameState);
  LevelControllerLinks::prepareGameState();
  EXPECT_EQ(g.GameStatus, "");
  LevelControllerLinks::setObjectives(3);
  EXPECT_EQ(g.Objectives, 3);
  EXPECT_EQ(LevelControllerLinks::objectives(), 3);
  g.CurrentLevel = 4;
  EXPECT_EQ(LevelControllerLinks::currentLevelNumber(), 4);
  // Written through the link and read from the field, then the other way round: both sides share
  // one flag.
  TournamentLinks::SetPlayerInTournamentRace(true);
  EXPECT_TRUE(g.isPlayerInTournamentRace);
  g.isPlayerInTournamentRace = false;
  EXPECT_FALSE(TournamentLinks::PlayerInTournamentRace());
}
