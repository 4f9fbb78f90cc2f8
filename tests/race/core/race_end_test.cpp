// The player's end of race: position rewards, career unlocks, tournament
// results, and the races that end by the clock (elimination, checkpoint
// time-outs).
#include <gtest/gtest.h>

#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/services/analytics.h"
#include "engine/time/time.h"
#include "race/core/player_data.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"
#include "shell/level/zenn_game_controller.h"
#include "tests/race/core/race_fixture.h"
#include "tests/race/core/route_mover.h"

namespace {
using engine::PlayerPrefs;

// Shared start for the end-of-race tests. Most of them call FinishRace directly instead of driving
// the laps, so the order on the grid and the speeds set here decide the rank that the finish sees.
class RaceEndTest : public RaceFixture {
 protected:
  // The player on the front slot and fastest, opponents well apart.
  void LoadFrontRunnerRace(RaceType type, const std::function<void(RaceManager&)>& more = {}) {
    // Speeds fall in grid order (30, 24, 20, 16), so nobody overtakes and the expected ranks hold
    // however long a test runs.
    LoopTrackOptions o;
    o.playerSpeed = 30.0f;
    o.opponentSpeeds = {24.0f, 20.0f, 16.0f};
    LoadRace(o, [&](RaceManager& r) {
      r.raceType = type;
      r.playerSpawnPosition = PlayerSpawnPosition::Selected;
      r.playerStartRank = 1;
      r.aiSpawnType = AISpawnType::Order;
      // Entry 0 belongs to first place and entry 1 to second; third and fourth have none and earn
      // nothing.
      r.raceRewards = {RaceRewards{500, "", ""}, RaceRewards{200, "", ""}};
      // Runs last, so a test can override the settings above, such as playerStartRank or
      // totalRacers.
      if (more) more(r);
    });
  }
  // Steps frames until the countdown has ended, for at most 20 s. A failed ASSERT returns from
  // this helper only, not from the test that called it.
  void RunToGreenLight() {
    ASSERT_TRUE(RunUntil([this] { return race().raceStarted; }, 20.0f));
  }
  int Sent(const std::string& name) const {
    return engine::Analytics::CurrentMemory()->Count(name);
  }
};

// One row of the reward table. The rank is handed straight to EndRace, currencyAfter counts from a
// seeded balance of 100, and shown lists the logged reward texts in the order they must appear.
struct RewardCase {
  const char* what;
  int rank;
  std::vector<RaceRewards> rewards;
  GameMode mode;
  int currencyAfter;
  std::vector<std::string> shown;
};

TEST_F(RaceEndTest, PositionRewardsArePaidOnceAndOnlyForAListedPosition) {
  // Starting from 100, first place gives 100 + 500 = 600 and second place with its own entry 100 +
  // 200 = 300. Rank 2 with a single entry and rank 0 both point outside the list and must pay
  // nothing.
  const RewardCase cases[] = {
      {"first with 500", 1, {{500, "", ""}}, GameMode::FREE, 600, {"reward 500"}},
      {"second with one entry", 2, {{500, "", ""}}, GameMode::FREE, 100, {}},
      {"rank never written", 0, {{500, "", ""}}, GameMode::FREE, 100, {}},
      {"tournament pays nothing", 1, {{500, "", ""}}, GameMode::CHAMPIONSHIP, 100, {}},
      {"second place entry",
       2,
       {{500, "", ""}, {200, "", ""}},
       GameMode::CAREER,
       300,
       {"reward 200"}},
      {"unlocks",
       1,
       {{0, "Formula Car 5", "Track #9"}},
       GameMode::FREE,
       100,
       {"reward Formula Car 5", "reward Track #9"}},
      {"an unlock already owned is skipped",
       1,
       {{50, "Owned Car", ""}},
       GameMode::FREE,
       150,
       {"reward 50"}},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.what);
    RestartTest();
    // Seeded again for each row, before the race loads, so that no row builds on the payout of the
    // one before it.
    PlayerPrefs::SetInt("Currency", 100);
    PlayerPrefs::SetInt("Owned Car", 1);
    // A copy lets the link hold its own value instead of a reference into the case table.
    const GameMode mode = c.mode;
    RaceLinks::currentGameMode = [mode] { return mode; };
    LoadRace([&](RaceManager& r) {
      r.showStartingGrid = true;
      r.raceRewards = c.rewards;
    });
    // EndRace is called without driving the race, which lets a row use a rank that a normal finish
    // would not give, such as 0.
    race().EndRace(c.rank);
    race().EndRace(c.rank);  // a second end (the elimination check) pays nothing more
    EXPECT_TRUE(race().raceCompleted);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), c.currencyAfter);
    EXPECT_EQ(events.Starting("reward"), c.shown);
    // This also holds for the owned car, whose 1 was seeded above. That it was skipped shows only
    // in the reward texts and in the log count below.
    for (const RaceRewards& r : c.rewards) {
      if (!r.vehicleUnlock.empty()) {
        EXPECT_EQ(PlayerPrefs::GetInt(r.vehicleUnlock), 1);
      }
      if (!r.trackUnlock.empty()) {
        EXPECT_EQ(PlayerPrefs::GetInt(r.trackUnlock), 1);
      }
    }
    EXPECT_EQ(log.Count("Reward Vehicle : Owned Car"), 0);
    EXPECT_EQ(events.Count("finished 比赛完成"), 1);
    // The Complete state comes about 5 s after the end; the extra 0.1 s steps past that point.
    RunSeconds(5.1f);
    EXPECT_EQ(race().raceState, RaceState::Complete);
    TearDown();
  }
}

// TrackIndex counts from 0 while the names count from 1. Winning index 2, which is Track #3, must
// unlock Track #4, move the index to 3 and report level 4.
TEST_F(RaceEndTest, CareerWinUnlocksTheNextTrackAndSelectsIt) {
  PlayerPrefs::SetInt("TrackIndex", 2);
  RaceLinks::currentGameMode = [] { return GameMode::CAREER; };
  LoadFrontRunnerRace(RaceType::Circuit);
  // The fixture puts a single level in the list. Five entries make index 2 valid and leave a next
  // track to move on to.
  engine::FindObjectOfType<Zenn_GameController>()->Levels.resize(5);
  RunToGreenLight();
  RunSeconds(1.0f);
  playerStats()->FinishRace();

  EXPECT_EQ(playerStats()->rank, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Track #4"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("TrackIndex"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedTrack"), 3);
  EXPECT_TRUE(log.Contains("==========================2 ==== Track #4"));
  EXPECT_EQ(Sent("level_complete_4"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 500);
  // The finish goes into Replay at once; Complete follows only after the delay checked below.
  EXPECT_EQ(race().raceState, RaceState::Replay);
  EXPECT_EQ(events.Count("camera FinishPoint"), 1);

  // The car is held and brakes; the race ends 5 s later.
  RouteMover* car = playerMover();
  EXPECT_FALSE(car->CanControl());
  EXPECT_TRUE(car->external);
  EXPECT_TRUE(car->muted);
  // Full braking is checked 1.1 s after the finish. The 4 s that follow bring the total to 5.1 s,
  // just past the change to Complete.
  RunSeconds(1.1f);
  EXPECT_FLOAT_EQ(car->brake, 1.0f);
  RunSeconds(4.0f);
  EXPECT_EQ(race().raceState, RaceState::Complete);
  EXPECT_FLOAT_EQ(car->currentSpeed, 0.0f);
  playerStats()->FinishRace();  // once only
  EXPECT_EQ(Sent("level_complete_4"), 1);
}

TEST_F(RaceEndTest, CareerWinOnTheLastTrackStaysOnTheLastTrack) {
  // Index 4 is the last of five levels. The index stays at 4, yet the unlock key is still built
  // from the next number, so Track #6 is written.
  PlayerPrefs::SetInt("TrackIndex", 4);
  RaceLinks::currentGameMode = [] { return GameMode::CAREER; };
  LoadFrontRunnerRace(RaceType::Circuit);
  engine::FindObjectOfType<Zenn_GameController>()->Levels.resize(5);
  RunToGreenLight();
  playerStats()->FinishRace();
  EXPECT_EQ(PlayerPrefs::GetInt("Track #6"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("TrackIndex"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedTrack"), 4);
}

TEST_F(RaceEndTest, ThePositionIsTakenAtTheMomentOfTheFinish) {
  // The player starts last; the ranks written at the start say 4th. By the
  // time it finishes it leads, and the reward must be first place's.
  LoopTrackOptions o;
  // At 60 against 10 the player gains 50 units a second, which soon makes up for the last grid
  // slot.
  o.playerSpeed = 60.0f;
  o.opponentSpeeds = {10.0f, 10.0f, 10.0f};
  LoadRace(o, [](RaceManager& r) {
    r.playerSpawnPosition = PlayerSpawnPosition::Selected;
    r.playerStartRank = 4;
    // Different amounts for first and fourth show which rank was paid: 500 means the new one, 10
    // the old one.
    r.raceRewards = {RaceRewards{500, "", ""}, RaceRewards{0, "", ""}, RaceRewards{0, "", ""},
                     RaceRewards{10, "", ""}};
  });
  RunToGreenLight();
  EXPECT_EQ(playerStats()->rank, 4);
  // Well in the lead, but the last rank written still says 4th (as it would
  // for up to 0.5 s after an overtake on the line).
  ASSERT_TRUE(RunUntil([this] { return playerMover()->routeDistance > 1000.0f; }, 30.0f));
  // Puts the outdated rank back by hand. FinishRace has to work out the position again, since
  // trusting this field would pay fourth place.
  playerStats()->rank = 4;
  playerStats()->FinishRace();
  EXPECT_EQ(playerStats()->rank, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 500);
}

// Checks three outcomes: a win with rounds left, a win that completes the tournament, and a loss.
// For each, the order of calls to the tournament links and the panels shown are compared.
TEST_F(RaceEndTest, TournamentWinAndLossAreReported) {
  for (bool win : {true, false}) {
    for (bool completed : {false, true}) {
      // A completed tournament is tried only together with a win, so this pairing is left out.
      if (!win && completed) continue;
      SCOPED_TRACE(std::string(win ? "win" : "loss") + (completed ? ", tournament complete" : ""));
      RestartTest();
      std::vector<std::string> calls;
      RaceLinks::currentGameMode = [] { return GameMode::CHAMPIONSHIP; };
      RaceLinks::tournamentOpponentName = [] {
        return std::optional<std::string>("Bracket Rival");
      };
      RaceLinks::tournamentEndCurrentRace = [&](bool won) {
        calls.push_back(won ? "end won" : "end lost");
      };
      RaceLinks::tournamentIsCompleted = [&] { return completed; };
      RaceLinks::tournamentCancel = [&] { calls.push_back("cancel"); };
      std::vector<std::pair<TournamentPanel, float>> panels;
      RaceEvents::tournamentPanel.Subscribe(nullptr, [&](TournamentPanel p, float s) {
        panels.push_back({p, s});
      });
      engine::GameObject* cutscene = nullptr;
      LoadFrontRunnerRace(RaceType::Circuit, [&](RaceManager& r) {
        // Two racers make rank 1 a win and rank 2 a loss. The finish is called right at the green
        // light, before the faster player could pass, so the starting rank is also the result.
        r.totalRacers = 2;
        r.playerStartRank = win ? 1 : 2;
        // Created while the scene is being built, because the object has to belong to it. It
        // starts inactive so that its later activation can be seen.
        cutscene = r.gameObject()->scene()->CreateGameObject("Win Cutscene");
        cutscene->SetActive(false);
        r.tournamentWinCutscene = cutscene;
      });
      // The single opponent must carry the name given by the tournament link, not one of its own.
      for (Statistics* s : racers())
        if (!s->IsPlayer()) {
          EXPECT_EQ(s->racerDetails.racerName, "Bracket Rival");
        }
      RunToGreenLight();
      playerStats()->FinishRace();
      EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 0);  // no position reward in tournaments
      if (win && completed) {
        // No cancel is expected after a win; only a loss closes the tournament.
        EXPECT_EQ(calls, (std::vector<std::string>{"end won"}));
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0].first, TournamentPanel::TournamentComplete);
        EXPECT_FLOAT_EQ(panels[0].second, 8.0f);
        // The two checks bracket the delay: still hidden at 4.9 s, shown by 5.1 s after the
        // finish.
        RunSeconds(4.9f);
        EXPECT_FALSE(cutscene->activeSelf());
        RunSeconds(0.2f);
        EXPECT_TRUE(cutscene->activeSelf());
      } else if (win) {
        EXPECT_EQ(calls, (std::vector<std::string>{"end won"}));
        ASSERT_EQ(panels.size(), 2u);
        EXPECT_EQ(panels[0],
                  (std::pair<TournamentPanel, float>{TournamentPanel::RaceComplete, 3.0f}));
        EXPECT_EQ(panels[1], (std::pair<TournamentPanel, float>{TournamentPanel::TreeChart, 8.0f}));
      } else {
        // The order matters: the lost race is reported before the tournament is cancelled.
        EXPECT_EQ(calls, (std::vector<std::string>{"end lost", "cancel"}));
        ASSERT_EQ(panels.size(), 2u);
        EXPECT_EQ(panels[0],
                  (std::pair<TournamentPanel, float>{TournamentPanel::RaceComplete, 3.0f}));
        EXPECT_EQ(panels[1], (std::pair<TournamentPanel, float>{TournamentPanel::Exit, 8.0f}));
        EXPECT_NE(race().raceState, RaceState::Replay);
      }
      TearDown();
    }
  }
}

TEST_F(RaceEndTest, EliminationKnocksOutTheLastEveryPeriodAndFinishesThePlayerWhenAlone) {
  // Laps enough that nobody finishes by laps first.
  LoadFrontRunnerRace(RaceType::Elimination, [](RaceManager& r) { r.totalLaps = 20; });
  // Keeps the time of each knockout beside the car's name, so that both the order and the spacing
  // can be checked.
  std::vector<std::pair<double, std::string>> out;
  RaceEvents::racerKnockedOut.Subscribe(nullptr, [&](Statistics* s) {
    out.push_back({engine::Time::time, s->racerDetails.vehicleName});
  });
  RunToGreenLight();
  const double start = engine::Time::time;
  // Long enough for three periods of 30 s, with knockouts due at 30, 60 and 90 s.
  RunSeconds(95.0f);

  ASSERT_EQ(out.size(), 3u);
  // Slowest first: the cars run at 16, 20 and 24, and the player at 30 is never last.
  const char* order[] = {"Opponent Car 3", "Opponent Car 2", "Opponent Car 1"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(out[i].second, order[i]);
    // The 0.05 s allowance is there because a knockout can only fall on a frame, not exactly on
    // the period.
    EXPECT_NEAR(out[i].first - start, 30.0 * static_cast<double>(i + 1), 0.05);
  }
  int eliminatedMessages = 0;
  for (const std::string& info : events.Starting("info "))
    eliminatedMessages += info.ends_with(" eliminated.") ? 1 : 0;
  EXPECT_EQ(eliminatedMessages, 3);
  EXPECT_TRUE(playerStats()->finishedRace);
  EXPECT_EQ(playerStats()->rank, 1);
  // Only the player is left in the list.
  EXPECT_EQ(race().eliminationList.size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 500);  // paid once, though the check runs every frame
  EXPECT_EQ(Sent("level_complete_1"), 1);
  EXPECT_EQ(race().raceState, RaceState::Complete);
  EXPECT_EQ(ranks()->currentRacers, 1);
}

TEST_F(RaceEndTest, EliminationGoesOnAfterThePlayerIsOut) {
  LoopTrackOptions o;
  o.playerSpeed = 10.0f;  // the slowest: out first
  o.opponentSpeeds = {24.0f, 20.0f, 16.0f};
  LoadRace(o, [](RaceManager& r) {
    r.raceType = RaceType::Elimination;
    // Periods end at 20, 40, 60 and 80 s. The first takes the player, the next two take one
    // opponent each, and the fourth finds a single racer and must leave it in.
    r.eliminationTime = 20.0f;
  });
  RunToGreenLight();
  RunSeconds(21.0f);
  EXPECT_TRUE(playerStats()->knockedOut);
  EXPECT_EQ(race().raceState, RaceState::KnockedOut);
  EXPECT_EQ(events.Count("fail ELIMINATED / You were eliminated from the race."), 1);
  EXPECT_EQ(Sent("level_failed_1"), 1);
  // Brings the total to 81 s, past the fourth period.
  RunSeconds(60.0f);
  EXPECT_EQ(ranks()->currentRacers, 1);  // two more out, then the clock stops knocking out
  // With the player out, the race is not completed and no position reward is paid.
  EXPECT_FALSE(race().raceCompleted);
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 0);
}

TEST_F(RaceEndTest, CheckpointClockRunningOutKnocksTheRacerOutAndTheComputerDrivesOn) {
  LoadFrontRunnerRace(RaceType::Checkpoints);
  RunToGreenLight();
  Statistics* player = playerStats();
  EXPECT_FLOAT_EQ(player->lapTimeCounter, 10.0f);
  // The clock starts at 10 s, so the player is still in at 9.9 s and out at 10.1 s.
  RunSeconds(9.9f);
  EXPECT_FALSE(player->knockedOut);
  RunSeconds(0.2f);
  EXPECT_TRUE(player->knockedOut);
  EXPECT_EQ(race().raceState, RaceState::KnockedOut);
  EXPECT_EQ(events.Count("fail TIMED OUT / You ran out of time."), 1);
  EXPECT_EQ(events.Count("info 你 timed out."), 1);
  // Handed to the computer driver, on a layer that collides with no racer.
  const auto drivers = player->GetComponents<TestDriver>();
  // The player's own driver stays on the car but is disabled, and a second one in the opponent
  // role takes over.
  ASSERT_EQ(drivers.size(), 2u);
  EXPECT_FALSE(drivers[0]->enabled());
  EXPECT_EQ(drivers[1]->role, RacerControlRole::Opponent);
  EXPECT_TRUE(drivers[1]->enabled());
  // Child 0 is the Body made by the fixture, which holds the collider. Only that child changes
  // layer; the root stays on Default.
  EXPECT_EQ(player->transform()->GetChild(0)->gameObject()->layer(),
            engine::Layers::IgnoreCollision);
  EXPECT_EQ(player->gameObject()->layer(), engine::Layers::Default);
  const float at = playerMover()->routeDistance;
  RunSeconds(1.0f);
  // At its cruise speed of 30 the car covers about 30 units in a second, so more than 20 shows
  // that it was not stopped.
  EXPECT_GT(playerMover()->routeDistance, at + 20.0f);
  EXPECT_EQ(ranks()->currentRacers, 0);  // every clock ran out together
  EXPECT_EQ(Sent("level_failed_1"), 1);

  // A pause from here resumes into the knocked-out state, not the race.
  race().PauseRace();
  EXPECT_EQ(race().raceState, RaceState::Paused);
  race().PauseRace();
  EXPECT_EQ(race().raceState, RaceState::KnockedOut);
}

TEST_F(RaceEndTest, LastPlaceIsNoneWhenNobodyIsLeft) {
  LoadFrontRunnerRace(RaceType::Checkpoints);
  EXPECT_NE(race().GetLastPlace(), nullptr);
  RunToGreenLight();
  // Past the 10 s clock that takes out all the racers, so there is no last one to return.
  RunSeconds(10.5f);
  EXPECT_EQ(race().GetLastPlace(), nullptr);
}

}  // namespace
