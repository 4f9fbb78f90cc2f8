// Whole tournaments through the real race: the fee, the bracket, the
// player's races in "CarRace" under the computer, the prize; a Restart on a
// decided match. The races are scripted: the car that is to lose is held on
// the grid until the other is home, so every path through the bracket is
// played on purpose.
#include "app/tournament_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "engine/core/log.h"
#include "engine/scene/find.h"
#include "race/core/race_events.h"
#include "race/core/race_vehicle.h"
#include "race/core/statistics.h"
#include "tests/support/engine_test.h"
#include "tests/tournament/race_script.h"
#include "tournament/bracket/tournament.h"

namespace {

// The index counts from 1, as --index does, unlike SelectTournament, which counts from 0. The
// fixed default seed gives the computer's matches the same results on each run.
TournamentCommandOptions Options(int index, int currency, long long seed = 4) {
  TournamentCommandOptions o;
  o.index = index;
  o.seed = seed;
  o.currency = currency;
  return o;
}

// One whole tournament: the scripted results of the player's races and what the report must then
// say.
struct PathCase {
  std::string name;
  std::vector<bool> playerWins;
  std::vector<std::string> matches;  // stage and number, "*" where the player raced
  std::string outcome;
  // The prize alone; the entry fee is taken off separately in the check of currencyAfter.
  int prize;
};

class TournamentPathTest : public EngineTest, public ::testing::WithParamInterface<PathCase> {
 protected:
  void SetUp() override { engine::Log::SetStderrEnabled(false); }
};

TEST_P(TournamentPathTest, TheFeeIsPaidTheMatchesRacedAndThePrizePaidOnlyForAWin) {
  const PathCase& c = GetParam();
  // The script subscribes to the race events when it is built, so it has to exist before the first
  // race starts and live until the last has finished.
  RaceScript script(c.playerWins);
  TournamentRunReport r;
  ASSERT_EQ(PlayTournament(Options(1, 5000), r), 0) << r.error;
  // Once its list is used up the script lets the player win, so a race too many would go unnoticed
  // without this count.
  EXPECT_EQ(script.racesRun(), c.playerWins.size());
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.currencyBefore, 5000);
  std::vector<std::string> played;
  for (const TournamentMatchRecord& m : r.matches) {
    played.push_back(m.stage + " " + std::to_string(m.number) + (m.raced ? "*" : ""));
    // Slot 0 means the player is not in the match; such a match is decided without a race.
    EXPECT_EQ(m.raced, m.playerSlot != 0);
    EXPECT_FALSE(m.winner.empty());
    // The checks below read the race's own results, which only a raced match has.
    if (!m.raced) continue;
    // The race's opponent carries the bracket entry's name.
    ASSERT_EQ(m.race.racers.size(), 2u);
    EXPECT_TRUE(m.race.complete);
    EXPECT_EQ(m.race.laps, 2);
    EXPECT_EQ(m.race.raceType, "Circuit");
    EXPECT_EQ(m.race.difficulty, "Hard");
    const std::string opponent = m.playerSlot == 1 ? m.racer2 : m.racer1;
    for (const RacerResult& racer : m.race.racers) {
      if (!racer.isPlayer) {
        EXPECT_EQ(racer.name, opponent);
      }
    }
    // From the semi-final on the player is racer1.
    if (m.stage != "quarter-final") {
      EXPECT_EQ(m.playerSlot, 1);
    }
  }
  EXPECT_EQ(played, c.matches);
  EXPECT_EQ(r.outcome, c.outcome);
  EXPECT_EQ(r.prizePaid, c.prize);
  // For WinsItAll this is 5000 - 500 + 2000 = 6500.
  EXPECT_EQ(r.currencyAfter, 5000 - r.entryFeeCoins + c.prize);
}

const std::vector<std::string> kQuarters{"quarter-final 1*", "quarter-final 2", "quarter-final 3",
                                         "quarter-final 4"};
// Copies the first list before adding to it, so kQuarters can be used by several cases.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// In WinsItAll the player races three of the seven matches: quarter-final 1, semi-final 1 and the
// final. The player stays in the first match of each stage, so the stars are there.
INSTANTIATE_TEST_SUITE_P(
    Paths, TournamentPathTest,
    ::testing::Values(
        PathCase{
            "LosesTheQuarterFinal", {false}, {"quarter-final 1*"}, "lost in the quarter-final", 0},
        PathCase{"LosesTheSemiFinal",
                 {true, false},
                 With(kQuarters, {"semi-final 1*"}),
                 "lost in the semi-final",
                 0},
        PathCase{"LosesTheFinal",
                 {true, true, false},
                 With(kQuarters, {"semi-final 1*", "semi-final 2", "final 1*"}),
                 "lost the final",
                 0},
        PathCase{"WinsItAll",
                 {true, true, true},
                 With(kQuarters, {"semi-final 1*", "semi-final 2", "final 1*"}),
                 "won the tournament",
                 2000}),
    [](const auto& info) { return info.param.name; });

TEST(TournamentEntryTest, TooFewCoinsRefuseTheStartAndExactlyTheFeeIsEnough) {
  engine::Log::SetStderrEnabled(false);
  // The single loss is meant for the second run, the only one that gets as far as a race.
  RaceScript script({false});
  TournamentRunReport refused;
  // The fee is 500, so 499 is one coin short. A refused start returns 1, while an index outside
  // the list returns 2.
  EXPECT_EQ(PlayTournament(Options(1, 499), refused), 1);
  EXPECT_FALSE(refused.started);
  EXPECT_NE(refused.refused.find("没有足够的金币!"), std::string::npos);
  EXPECT_TRUE(refused.matches.empty());
  EXPECT_EQ(refused.currencyAfter, 499);
  EXPECT_EQ(script.racesRun(), 0u);

  TournamentRunReport exact;
  EXPECT_EQ(PlayTournament(Options(1, 500), exact), 0);
  EXPECT_TRUE(exact.started);
  // The whole purse goes on the fee, and the lost quarter-final pays nothing back.
  EXPECT_EQ(exact.currencyAfter, 0);
  // This test has no fixture around it, so it turns the log's output on again by hand.
  engine::Log::SetStderrEnabled(true);
}

// A Restart after the finish reloads "CarRace" and races the decided match
// again; the other result must change neither the bracket nor the coins.
TEST(TournamentRestartTest, ARaceRunAgainOnADecidedMatchChangesNothing) {
  engine::Log::SetStderrEnabled(false);
  for (const bool wonFirst : {true, false}) {
    SCOPED_TRACE(wonFirst ? "won, then lost again" : "lost, then won again");
    // The second entry is the opposite of the first, so the rerun really ends the other way. The
    // script is local to the pass and unsubscribes before the next one subscribes.
    RaceScript script({wonFirst, !wonFirst});
    TournamentRun run(Options(1, 5000));
    // Open and Enter must both succeed, in this order, before a match can be played.
    ASSERT_EQ(run.Open(), 0);
    ASSERT_TRUE(run.Enter());
    run.PlayNextMatch();
    Tournament& t = *run.tournament();
    // Holding the match and its winner lets the checks after the rerun compare the same objects.
    const TournamentRacePtr match = t.CurrentRace();
    const TournamentRacerPtr winner = match->Winner();
    ASSERT_TRUE(winner);
    EXPECT_EQ(winner->isPlayer, wonFirst);
    RaceResults again;
    ASSERT_TRUE(run.RaceAgain(again));
    for (const RacerResult& racer : again.racers) {
      if (racer.isPlayer) {
        // Proves that the rerun had the opposite result; otherwise the unchanged bracket below
        // would show nothing.
        EXPECT_EQ(racer.position == 1, !wonFirst);  // the script held
      }
    }
    EXPECT_EQ(t.CurrentRace(), match);
    EXPECT_EQ(match->Winner(), winner);
    // After a win the tournament is still under way with QF0 decided; after a loss it is
    // cancelled. The rerun may change neither.
    EXPECT_EQ(t.IsRunning(), wonFirst);
    EXPECT_EQ(t.IsCancelled(), !wonFirst);
    run.Finish();
    // 5000 - 500 in both passes: the fee stays spent and no prize is due after a single match.
    EXPECT_EQ(run.report.currencyAfter, 4500);
  }

  // The won final raced again: the prize is not paid a second time.
  RaceScript script({true, true, true, false});
  TournamentRun run(Options(1, 5000));
  ASSERT_EQ(run.Open(), 0);
  ASSERT_TRUE(run.Enter());
  // PlayNextMatch does the work in the condition and returns false when there is no match left to
  // play.
  while (run.PlayNextMatch()) {
  }
  run.Finish();
  ASSERT_EQ(run.report.outcome, "won the tournament");
  EXPECT_EQ(run.report.currencyAfter, 6500);
  RaceResults again;
  ASSERT_TRUE(run.RaceAgain(again));
  // The second Finish writes the report again: prizePaid is what this call paid, so it is 0 while
  // the outcome and the 6500 coins stay.
  run.Finish();
  EXPECT_EQ(run.report.outcome, "won the tournament");
  EXPECT_EQ(run.report.prizePaid, 0);
  EXPECT_EQ(run.report.currencyAfter, 6500);
  engine::Log::SetStderrEnabled(true);
}

TEST(TournamentCommandTest, TheReportNamesEveryMatchTheOutcomeAndTheCoins) {
  engine::Log::SetStderrEnabled(false);
  RaceScript script({true, false});
  TournamentRunReport r;
  // The player wins the quarter-final and loses the semi-final, which makes 4 + 1 = 5 matches;
  // 2000 - 1500 leaves 500 coins.
  ASSERT_EQ(PlayTournament(Options(2, 2000), r), 0);
  const std::string text = FormatTournamentReport(r);
  // Each text only has to occur somewhere in the report. The match lines are cut at the colon, so
  // the check does not depend on who met whom.
  for (const char* line : {"Tournament 2: 白银杯, entry fee ₵1,500, prize ₵6,000",
                           "currency before: ₵2,000", "entry fee paid: ₵1,500",
                           "quarter-final 4: ", "semi-final 1: ", "outcome: lost in the semi-final",
                           "prize: none", "currency after: ₵500"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  const auto json = nlohmann::json::parse(FormatTournamentReportJson(r));
  EXPECT_EQ(json["currencyBefore"], 2000);
  EXPECT_EQ(json["currencyAfter"], 500);
  EXPECT_EQ(json["matches"].size(), 5u);
  // Match 0 is the player's quarter-final, match 1 the first one between computer racers, and
  // match 4 the player's semi-final.
  EXPECT_EQ(json["matches"][0]["decidedBy"], "race");
  EXPECT_EQ(json["matches"][1]["decidedBy"], "coin");
  EXPECT_EQ(json["matches"][4]["race"]["racers"].size(), 2u);
  engine::Log::SetStderrEnabled(true);
}

// Command-line arguments and the part of the error text they must lead to.
struct OptionCase {
  std::string name;
  std::vector<std::string> args;
  std::string error;  // empty: accepted
};

class TournamentOptionsTest : public EngineTest,
                              public ::testing::WithParamInterface<OptionCase> {};

TEST_P(TournamentOptionsTest, AcceptsGoodValuesAndNamesTheBadOne) {
  const OptionCase& c = GetParam();
  // The command's name comes first, as on a real command line.
  std::vector<std::string> args{"tournament"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::string error;
  TournamentCommandOptions o;
  auto line = CommandLine::Parse(args, TournamentCommandGrammar(), error);
  // Two stages share one error text: Parse turns down what it cannot read, then the values are
  // checked. The second runs only if the first gave a line, so nothing empty is dereferenced.
  const bool read = line && ReadTournamentCommandOptions(*line, o, error);
  EXPECT_EQ(read, c.error.empty()) << error;
  if (!c.error.empty()) {
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// --currency is accepted alone, as "Every" shows, and refused only together with --data-dir. Each
// refused case names the flag at fault, so an error about some other flag would fail the test.
INSTANTIATE_TEST_SUITE_P(
    Flags, TournamentOptionsTest,
    ::testing::Values(
        OptionCase{"Every", {"--index", "3", "--seed", "9", "--json", "--currency", "10"}, ""},
        OptionCase{"IndexZero", {"--index", "0"}, "--index"},
        OptionCase{"IndexTooHigh", {"--index", "17"}, "--index"},
        OptionCase{"NegativeCurrency", {"--currency", "-1"}, "--currency"},
        OptionCase{"CurrencyIntoTheRealStore",
                   {"--currency", "10", "--data-dir", "/tmp/x"},
                   "cannot be used with --data-dir"},
        OptionCase{"Unknown", {"--track", "1"}, "track"}),
    [](const auto& info) { return info.param.name; });

TEST(TournamentCommandTest, AnIndexPastTheListIsRefused) {
  engine::Log::SetStderrEnabled(false);
  TournamentRunReport r;
  // The options are built directly, without the command line's checks, so the run itself has to
  // compare the index with the three shipped tournaments.
  EXPECT_EQ(PlayTournament(Options(4, 5000), r), 2);
  EXPECT_EQ(r.error, "--index must be between 1 and 3");
  // The report gives the coins even though nothing was started, and no fee may have been taken.
  EXPECT_EQ(r.currencyAfter, 5000);
  engine::Log::SetStderrEnabled(true);
}

}  // namespace
