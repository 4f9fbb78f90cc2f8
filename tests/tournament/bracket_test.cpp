// The bracket's rules: the paths through it, the coin, the order of its
// events, and the guards that keep a decided match decided.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/tournament/bracket_fixture.h"

namespace {

// Plays as the bracket screen and the race do: the current match starts; the
// player's match ends with the next scripted result (a loss cancels),
// computer matches by coin. Returns the matches played, the player's
// marked with '*'.
std::vector<std::string> Play(Tournament& t, const std::vector<bool>& results,
                              const std::function<std::string()>& current) {
  // The caller passes `current` because the match's name has to come from the fixture's
  // CurrentName(), which compares currentRace with the slots of the bracket.
  std::vector<std::string> played;
  size_t next = 0;
  // A full bracket has 4 + 2 + 1 = 7 matches, so ten turns are enough, and a tournament that stops
  // moving ends the loop instead of hanging the test.
  for (int guard = 0; guard < 10 && t.IsRunning(); ++guard) {
    // Needed after a match of the player, whose end leaves currentRace where it is. On the first
    // turn QF0 is undecided and the call stays on it.
    t.FindNextRace();
    const TournamentRacePtr match = t.CurrentRace();
    match->StartRace();
    if (match->IsPlayerRace()) {
      played.push_back(current() + "*");
      // at() throws when the player races more often than the case has results, so a path that
      // runs too long fails here.
      const bool won = results.at(next++);
      EXPECT_TRUE(t.EndCurrentRace(won));
      // A lost final has already completed the tournament by this point, and the cancel must then
      // change nothing: LosesTheFinal expects isCompleted and a single end event.
      if (!won) t.CancelCurrentTournament();
    } else {
      // The name is read before the match ends, because the coin's end moves currentRace on to the
      // next match by itself.
      played.push_back(current());
      EXPECT_TRUE(t.EndCurrentRaceWithRandomWinner());
    }
  }
  return played;
}

// One path through the bracket. A loss ends the player's run, so false can only be the last of the
// results.
struct PathCase {
  std::string name;
  bool playerFirst;
  std::vector<bool> results;  // the player's races in order
  std::vector<std::string> played;
  // True once the final is decided, also when the player lost it; a loss before the final cancels
  // the tournament and leaves this false.
  bool completed;
  bool playerWinsTournament;
  int coinsPaid;  // by PayFinalResult, once
};

class BracketPathTest : public BracketTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(BracketPathTest, PlaysTheMatchesInOrderAndEndsAsTheResultsSay) {
  const PathCase& c = GetParam();
  // SetUp has already filled the bracket with the player as racer2; this second fill replaces all
  // eight entries and must come before the start.
  Fill(c.playerFirst);
  int ends = 0;
  // The event is static and the lambda refers to a local, so the subscription has to be gone
  // before another test raises it; TearDown clears it.
  Tournament::onTournamentEnd.Subscribe(nullptr, [&] { ++ends; });
  t.StartTournament();
  EXPECT_EQ(CurrentName(), "QF0");
  // The index is that of the next match to hand out, one ahead of the current one: 1 while QF0 is
  // current. The semi-final index stays 0 until the first semi-final is current.
  EXPECT_EQ(t.quarterFinalRaceIndex, 1);
  EXPECT_EQ(t.semiFinalRaceIndex, 0);

  EXPECT_EQ(Play(t, c.results, [this] { return CurrentName(); }), c.played);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(t.isCompleted, c.completed);
  EXPECT_FALSE(t.IsRunning());
  if (c.completed) {
    ASSERT_TRUE(t.TournamentWinner());
    EXPECT_EQ(t.TournamentWinner()->isPlayer, c.playerWinsTournament);
    EXPECT_EQ(t.TournamentWinner(), t.final->Winner());
  } else {
    EXPECT_FALSE(t.TournamentWinner());
  }
  // The player who keeps winning is racer1 of the semi-final and the final.
  if (c.results.size() > 1) {
    EXPECT_TRUE(t.semiFinal[0]->racer1->isPlayer);
  }
  // The number of results tells how far the player came: a second one exists only if the
  // quarter-final was won, a third only if the semi-final was won too.
  if (c.results.size() > 2) {
    EXPECT_TRUE(t.final->racer1->isPlayer);
  }

  // The first call pays and the second finds nothing left to pay. The store begins empty, so
  // "Currency" must hold exactly the one payment.
  EXPECT_EQ(t.PayFinalResult(), c.coinsPaid);
  EXPECT_EQ(t.PayFinalResult(), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency", 0), c.coinsPaid);
}

const std::vector<std::string> kAllQuarters{"QF0*", "QF1", "QF2", "QF3"};
// Takes the first list by value, so the shared kAllQuarters stays as it is. Then(kAllQuarters,
// {"SF0*"}) gives QF0*, QF1, QF2, QF3, SF0*.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores. The three results of WinsItAll go to QF0, SF0 and F; the
// other four matches fall to the coin.
INSTANTIATE_TEST_SUITE_P(
    Paths, BracketPathTest,
    ::testing::Values(PathCase{"LosesTheQuarterFinal", false, {false}, {"QF0*"}, false, false, 0},
                      PathCase{
                          "LosesTheQuarterFinalAsRacer1", true, {false}, {"QF0*"}, false, false, 0},
                      PathCase{"LosesTheSemiFinal",
                               false,
                               {true, false},
                               Then(kAllQuarters, {"SF0*"}),
                               false,
                               false,
                               0},
                      PathCase{"LosesTheFinal",
                               true,
                               {true, true, false},
                               Then(kAllQuarters, {"SF0*", "SF1", "F*"}),
                               true,
                               false,
                               100},
                      PathCase{"WinsItAll",
                               false,
                               {true, true, true},
                               Then(kAllQuarters, {"SF0*", "SF1", "F*"}),
                               true,
                               true,
                               1000},
                      PathCase{"WinsItAllAsRacer1",
                               true,
                               {true, true, true},
                               Then(kAllQuarters, {"SF0*", "SF1", "F*"}),
                               true,
                               true,
                               1000}),
    [](const auto& info) { return info.param.name; });

TEST_F(BracketTest, TheSemiFinalsAreDrawnFromTheQuarterFinalWinnersInSlotOrder) {
  t.StartTournament();
  for (int i = 0; i < 4; ++i) {
    t.CurrentRace()->StartRace();
    // Only QF0 has the player. Its end needs FindNextRace to move on, while the coin's end does
    // that itself, so after the fourth turn the semi-finals are drawn and SF0 is current.
    if (i == 0)
      t.EndCurrentRace(true), t.FindNextRace();
    else
      t.EndCurrentRaceWithRandomWinner();
  }
  EXPECT_EQ(CurrentName(), "SF0");
  EXPECT_EQ(t.semiFinalRaceIndex, 1);
  EXPECT_EQ(t.semiFinal[0]->racer1, t.quarterFinal[0]->Winner());
  EXPECT_EQ(t.semiFinal[0]->racer2, t.quarterFinal[1]->Winner());
  EXPECT_EQ(t.semiFinal[1]->racer1, t.quarterFinal[2]->Winner());
  EXPECT_EQ(t.semiFinal[1]->racer2, t.quarterFinal[3]->Winner());
  EXPECT_EQ(t.semiFinal[0]->raceState, TournamentRaceState::AWAITING_PLAYERS);
}

TEST_F(BracketTest, FindNextRaceWaitsForTheCurrentMatch) {
  t.StartTournament();
  t.FindNextRace();  // QF0 undecided: stays
  EXPECT_EQ(CurrentName(), "QF0");
  t.CurrentRace()->StartRace();
  t.EndCurrentRace(true);
  EXPECT_EQ(CurrentName(), "QF0");  // the player's end does not move on
  t.FindNextRace();
  EXPECT_EQ(CurrentName(), "QF1");
  t.FindNextRace();
  t.FindNextRace();
  EXPECT_EQ(CurrentName(), "QF1");
  EXPECT_EQ(t.quarterFinalRaceIndex, 2);
  // One from the start, four here.
  EXPECT_EQ(log.Count("[Tournament] FindNextRace on current Tournament is called!"), 5);
}

TEST_F(BracketTest, TheCoinHasTwoOutcomesAndIsFair) {
  // Which way the next draw falls, read from the seed before the match.
  bool seen[2] = {false, false};
  // Stops as soon as both outcomes have been seen; the limit of 39 seeds only keeps the search
  // finite.
  for (uint64_t seed = 1; seed < 40 && !(seen[0] && seen[1]); ++seed) {
    engine::Random::InitState(seed);
    const int r = engine::Random::Range(0, 2);
    // Seeding again puts the generator back before the draw just read, so the match must get the
    // same number. Any extra draw inside the match would break the prediction.
    engine::Random::InitState(seed);
    // Two computer entries in a match that stands outside the bracket, so deciding it moves no
    // tournament.
    TournamentRace match(t.quarterFinal[1]->racer1, t.quarterFinal[1]->racer2);
    match.StartRace();
    ASSERT_TRUE(match.RaceComplete());
    // A draw of 1 gives the match to racer1 and 0 gives it to racer2.
    EXPECT_EQ(match.Winner(), r == 1 ? match.racer1 : match.racer2);
    EXPECT_EQ(match.RunnnerUp(), r == 1 ? match.racer2 : match.racer1);
    seen[r] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);

  int firstWins = 0;
  constexpr int kMatches = 4000;
  for (int i = 0; i < kMatches; ++i) {
    TournamentRace match(t.quarterFinal[1]->racer1, t.quarterFinal[1]->racer2);
    match.StartRace();
    match.RaceComplete();
    if (match.Winner() == match.racer1) ++firstWins;
  }
  // Allows 1880 to 2120 wins in 4000. One standard deviation of the share is about 0.008, so a
  // fair coin stays well within 0.03. The generator runs on from the last seed above, which makes
  // the count the same on each run.
  EXPECT_NEAR(firstWins / static_cast<double>(kMatches), 0.5, 0.03);
}

TEST_F(BracketTest, WinnerAndRunnerUpOnlyOnceDecided) {
  // The match is driven directly, without StartTournament, so only its own rules are tested here.
  TournamentRace& match = *t.quarterFinal[0];
  EXPECT_FALSE(match.Winner());
  EXPECT_FALSE(match.RunnnerUp());
  match.StartRace();
  EXPECT_FALSE(match.Winner());
  match.RaceComplete(false);  // the player (racer2) lost
  EXPECT_EQ(match.RunnnerUp(), match.racer2);
  EXPECT_EQ(match.Winner(), match.racer1);
  EXPECT_TRUE(match.IsPlayerRace());
  EXPECT_FALSE(t.quarterFinal[1]->IsPlayerRace());
}

TEST_F(BracketTest, EventsComeInOrderAndSeeTheDecidedMatch) {
  std::vector<std::string> events;
  TournamentRace::onRaceStarted.Subscribe(nullptr,
                                          [&] { events.push_back("started " + CurrentName()); });
  TournamentRace::onRaceEnded.Subscribe(nullptr, [&] {
    // Still on the match, with its winner, before the tournament moves on.
    events.push_back("ended " + CurrentName() + (t.CurrentRace()->Winner() ? " decided" : "") +
                     (t.isCompleted ? " completed" : ""));
  });
  // The start event comes before QF0 becomes the current match, which is why the list below begins
  // with "start none".
  Tournament::onTournamentStart.Subscribe(nullptr,
                                          [&] { events.push_back("start " + CurrentName()); });
  Tournament::onTournamentEnd.Subscribe(nullptr, [&] {
    events.push_back(std::string("end") +
                     (t.isCompleted && t.TournamentWinner() ? " completed" : ""));
  });
  t.StartTournament();
  for (int guard = 0; guard < 10 && t.IsRunning(); ++guard) {
    t.FindNextRace();
    t.CurrentRace()->StartRace();
    if (t.CurrentRace()->IsPlayerRace())
      t.EndCurrentRace(true);
    else
      t.EndCurrentRaceWithRandomWinner();
  }
  // Sixteen entries: the start, two for each of the seven matches, and the end. "ended F decided"
  // has no " completed", since isCompleted must still be false when the final's own end event is
  // raised.
  const std::vector<std::string> expected{
      "start none",        "started QF0", "ended QF0 decided", "started QF1",
      "ended QF1 decided", "started QF2", "ended QF2 decided", "started QF3",
      "ended QF3 decided", "started SF0", "ended SF0 decided", "started SF1",
      "ended SF1 decided", "started F",   "ended F decided",   "end completed"};
  EXPECT_EQ(events, expected);
}

TEST_F(BracketTest, ADecidedMatchIsNeverDecidedAgain) {
  // A Restart of the race reloads it after the finish: the second finish
  // must change neither the match nor the tournament.
  t.StartTournament();
  t.CurrentRace()->StartRace();
  ASSERT_TRUE(t.EndCurrentRace(false));
  t.CancelCurrentTournament();
  // Keeps the entry itself, so the later check compares the same object and not just an equal
  // name.
  const TournamentRacerPtr winner = t.CurrentRace()->Winner();
  EXPECT_FALSE(winner->isPlayer);

  EXPECT_FALSE(t.EndCurrentRace(true));
  t.CurrentRace()->StartRace();  // refused too
  EXPECT_FALSE(t.EndCurrentRace(true));
  // Asks the match directly, past the tournament's refusal: the match must hold its result by its
  // own guard too.
  EXPECT_FALSE(t.CurrentRace()->RaceComplete(true));
  EXPECT_EQ(t.CurrentRace()->Winner(), winner);
  EXPECT_EQ(t.CurrentRace()->raceState, TournamentRaceState::COMPLETED);
  EXPECT_FALSE(t.PlayerWonCurrentRace());
  EXPECT_FALSE(t.IsRunning());
  EXPECT_TRUE(t.IsCancelled());
  EXPECT_TRUE(log.Contains("EndCurrentRace ignored: the tournament was cancelled."));
}

TEST_F(BracketTest, AWonFinalPaysOnceAndStaysWon) {
  t.StartTournament();
  for (int guard = 0; guard < 10 && t.IsRunning(); ++guard) {
    t.FindNextRace();
    t.CurrentRace()->StartRace();
    if (t.CurrentRace()->IsPlayerRace())
      t.EndCurrentRace(true);
    else
      t.EndCurrentRaceWithRandomWinner();
  }
  ASSERT_TRUE(t.isCompleted);
  EXPECT_EQ(t.PayFinalResult(), 1000);
  // The final raced again and lost.
  EXPECT_FALSE(t.EndCurrentRace(false));
  // A completed tournament cannot be cancelled, so a lost rerun of the final followed by a cancel
  // takes nothing back.
  t.CancelCurrentTournament();
  EXPECT_FALSE(t.IsCancelled());
  EXPECT_TRUE(t.PlayerWonCurrentRace());
  EXPECT_TRUE(t.TournamentWinner()->isPlayer);
  EXPECT_EQ(t.PayFinalResult(), 0);
  EXPECT_EQ(PlayerData::currency, 1000);
  // The final has no successor, so the current match stays on F.
  t.FindNextRace();
  EXPECT_EQ(CurrentName(), "F");
}

TEST_F(BracketTest, OnlyAStartedMatchOfARunningTournamentIsDecided) {
  EXPECT_FALSE(t.EndCurrentRace(true));  // never started
  EXPECT_TRUE(log.Contains("EndCurrentRace ignored: the tournament was not started."));
  t.StartTournament();
  // StartTournament only makes QF0 current; the match needs its own StartRace before any result is
  // taken.
  EXPECT_FALSE(t.EndCurrentRace(true));  // QF0 not yet started
  EXPECT_TRUE(log.Contains("EndCurrentRace ignored: the match has not started."));
  // The coin obeys the same guard. Had it gone through, the current match would now be QF1.
  EXPECT_FALSE(t.EndCurrentRaceWithRandomWinner());
  EXPECT_EQ(t.CurrentRace()->raceState, TournamentRaceState::AWAITING_PLAYERS);
  EXPECT_EQ(CurrentName(), "QF0");
  EXPECT_EQ(t.PayFinalResult(), 0);
}

TEST_F(BracketTest, CancelMidTournamentEndsItOnce) {
  int ends = 0;
  Tournament::onTournamentEnd.Subscribe(nullptr, [&] { ++ends; });
  t.CancelCurrentTournament();  // not running: nothing
  EXPECT_EQ(ends, 0);
  t.StartTournament();
  t.CurrentRace()->StartRace();
  t.EndCurrentRace(true);
  t.FindNextRace();
  t.CurrentRace()->StartRace();
  t.EndCurrentRaceWithRandomWinner();
  ASSERT_EQ(CurrentName(), "QF2");
  t.CancelCurrentTournament();
  // The second cancel finds the tournament no longer running and must not raise the end event
  // again.
  t.CancelCurrentTournament();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(t.IsRunning());
  t.CurrentRace()->StartRace();
  // QF2 was still undecided when the tournament was cancelled, so the refusal comes from the
  // cancel and not from an earlier result.
  EXPECT_FALSE(t.EndCurrentRaceWithRandomWinner());
  EXPECT_FALSE(t.isCompleted);
  EXPECT_EQ(CurrentName(), "QF2");

  // Started again: running from quarter-final 0.
  t.StartTournament();
  EXPECT_TRUE(t.IsRunning());
  EXPECT_EQ(CurrentName(), "QF0");
  EXPECT_EQ(t.quarterFinalRaceIndex, 1);
}

TEST_F(BracketTest, AMatchDecidedWithoutAWinnerStopsTheDrawUp) {
  // EndCurrentRace(true) on a match without the player leaves no winner.
  t.StartTournament();
  for (int i = 0; i < 4; ++i) {
    t.FindNextRace();
    t.CurrentRace()->StartRace();
    // QF0 is won by the player. False on QF1 and QF2 does leave a winner, as the loop gets past
    // them; true on QF3, which has no player, leaves none.
    t.EndCurrentRace(i == 0 || i == 3);
  }
  ASSERT_EQ(CurrentName(), "QF3");
  EXPECT_FALSE(t.quarterFinal[3]->Winner());
  // Without a winner from QF3 the second semi-final would lack a racer, so no semi-final is drawn
  // and the current match stays.
  t.FindNextRace();
  EXPECT_EQ(CurrentName(), "QF3");
  EXPECT_EQ(t.semiFinalRaceIndex, 0);
  EXPECT_TRUE(log.Contains("[Tournament] Semi Final races has not been shortlisted."));
  EXPECT_TRUE(log.Contains("A decided match has no winner"));
}

}  // namespace
