// `racer race` as a user runs it: the options it takes or refuses, and whole
// races on the smallest shipped track read back from the JSON it prints.
#include "app/race_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

using nlohmann::json;

// The kart ring: the shortest lap of the shipped tracks.
constexpr const char* kKartRing = "2";

// One command line and the outcome expected of it; the name becomes part of the test's name.
struct OptionCase {
  std::string name;
  std::vector<std::string> args;
  std::string error;  // empty: accepted
};

class RaceCommandOptionsTest : public ::testing::TestWithParam<OptionCase> {};

// Takes the arguments through the parser and then the option reader. A good case must pass both; a
// bad one may be stopped by either.
TEST_P(RaceCommandOptionsTest, AcceptsGoodValuesAndNamesTheBadOne) {
  const OptionCase& c = GetParam();
  std::vector<std::string> args{"race"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::string error;
  RaceCommandOptions options;
  auto line = CommandLine::Parse(args, RaceCommandGrammar(), error);
  // A failed parse leaves nothing to dereference, so the reader is then not called. Both stages
  // write to the same error string, which lets the check below ignore which one refused.
  const bool read = line && ReadRaceCommandOptions(*line, options, error);
  if (c.error.empty()) {
    EXPECT_TRUE(read) << error;
  } else {
    EXPECT_FALSE(read);
    // Only a part of the message has to match, so a case can pin a whole phrase or, like
    // SeedNotANumber, just the flag's name.
    EXPECT_NE(error.find(c.error), std::string::npos) << "error was: " << error;
  }
}

// The numeric cases sit just outside the limits: 0 and 1001 laps against 1 to 1000, and 33
// opponents against 32. GoogleTest needs the case names to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Flags, RaceCommandOptionsTest,
    ::testing::Values(
        OptionCase{"EveryFlag",
                   {"--track", "2", "--type", "Elimination", "--opponents", "7", "--laps", "3",
                    "--difficulty", "Hard", "--vehicle", "4", "--seed", "9", "--json"},
                   ""},
        OptionCase{"NoLaps", {"--laps", "0"}, "--laps must be between 1 and 1000"},
        OptionCase{"TooManyLaps", {"--laps", "1001"}, "--laps must be between 1 and 1000"},
        OptionCase{
            "TooManyOpponents", {"--opponents", "33"}, "--opponents must be between 0 and 32"},
        OptionCase{"UnknownType", {"--type", "Sprint"}, "--type must be one of"},
        OptionCase{"UnknownDifficulty",
                   {"--difficulty", "Insane"},
                   "--difficulty must be Easy, Medium, Hard or Custom"},
        OptionCase{"TimeLimitNotANumber", {"--time-limit", "soon"}, "--time-limit expects seconds"},
        OptionCase{"SeedNotANumber", {"--seed", "seven"}, "seed"},
        // A typo must not run some other race.
        OptionCase{"MisspeltFlag", {"--lap", "3"}, "lap"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

// Runs the command in this process and returns its exit code and output.
struct RaceRun {
  // Stays -1 when the options are refused before the race runs, so a caller's check of the exit
  // code fails too.
  int code = -1;
  std::string out;
  json results;
};

// Sends the flags through the same grammar and reader as the option tests, then runs the race with
// standard output captured. The fixed seed gives each caller the same one.
RaceRun RunRace(const std::vector<std::string>& flags) {
  // The last argument, 0, keeps a value that is already set in the environment.
  setenv("RACER_AUDIO", "null", 0);
  std::vector<std::string> args{"race", "--json", "--seed", "3"};
  args.insert(args.end(), flags.begin(), flags.end());
  std::string error;
  auto line = CommandLine::Parse(args, RaceCommandGrammar(), error);
  RaceCommandOptions options;
  RaceRun run;
  if (!line || !ReadRaceCommandOptions(*line, options, error)) {
    // ADD_FAILURE is used because the ASSERT macros return without a value and so cannot stand in
    // a function that returns a RaceRun.
    ADD_FAILURE() << error;
    return run;
  }
  ::testing::internal::CaptureStdout();
  run.code = RunRaceCommand(options);
  run.out = ::testing::internal::GetCapturedStdout();
  // With exceptions off, output that is not pure JSON gives a discarded value instead of a throw;
  // callers find out through is_object().
  run.results = json::parse(run.out, nullptr, /*allow_exceptions=*/false);
  return run;
}

TEST(RaceCommand, PrintsEveryRacersResultAndTheSimulationSpeed) {
  const RaceRun run = RunRace({"--track", kKartRing, "--type", "Circuit", "--opponents", "2",
                               "--laps", "2", "--difficulty", "Hard"});
  ASSERT_EQ(run.code, 0) << run.out;
  const json& r = run.results;
  // Has to stop the test here, since looking up a key in a const value that is not an object
  // throws.
  ASSERT_TRUE(r.is_object()) << run.out;
  EXPECT_TRUE(r["complete"].get<bool>());
  EXPECT_EQ(r["raceType"], "Circuit");
  EXPECT_EQ(r["difficulty"], "Hard");
  EXPECT_EQ(r["laps"], 2);
  // Two opponents and the player.
  ASSERT_EQ(r["racers"].size(), 3u);
  int players = 0;
  for (size_t i = 0; i < r["racers"].size(); ++i) {
    const json& racer = r["racers"][i];
    SCOPED_TRACE(racer.dump());
    // The array has to be in finishing order: entry 0 holds position 1, entry 2 position 3.
    EXPECT_EQ(racer["position"], static_cast<int>(i) + 1);
    EXPECT_EQ(racer["status"], "finished");
    EXPECT_EQ(racer["laps"], 2);
    EXPECT_FALSE(racer["vehicle"].get<std::string>().empty());
    const auto laps = racer["lapTimes"].get<std::vector<float>>();
    // Guards the two indexed reads of laps below.
    ASSERT_EQ(laps.size(), 2u);
    EXPECT_FLOAT_EQ(racer["bestLap"].get<float>(), std::min(laps[0], laps[1]));
    // The total runs from the start, so it holds both laps.
    EXPECT_GE(racer["totalTime"].get<float>() + 0.05f, laps[0] + laps[1]);
    EXPECT_FALSE(racer["leftWorld"].get<bool>());
    // A bool adds 0 or 1, so the sum counts the entries marked as the player.
    players += racer["player"].get<bool>();
  }
  EXPECT_EQ(players, 1);
  EXPECT_GT(r["simulatedSeconds"].get<double>(), 30.0);
  EXPECT_GT(r["wallSeconds"].get<double>(), 0.0);
  // The ratio is simulated time over real time: 60 simulated seconds run in 2 real ones give 30.
  EXPECT_NEAR(r["ratio"].get<double>(),
              r["simulatedSeconds"].get<double>() / r["wallSeconds"].get<double>(), 1e-6);
}

// A race that hits the limit still prints its JSON, with complete false and an error text, and
// exits with 1 rather than the 2 of a refused option.
TEST(RaceCommand, ARaceCutShortByTheTimeLimitIsAnError) {
  // Three laps cannot fit into 20 seconds here: the test above expects over 30 for two laps of the
  // same track.
  const RaceRun run = RunRace({"--track", kKartRing, "--type", "Circuit", "--opponents", "1",
                               "--laps", "3", "--time-limit", "20"});
  EXPECT_EQ(run.code, 1);
  ASSERT_TRUE(run.results.is_object()) << run.out;
  EXPECT_FALSE(run.results["complete"].get<bool>());
  EXPECT_EQ(run.results["error"], "time limit of 20 simulated seconds reached");
  // The small tolerance leaves room for the simulation step in which the limit is reached.
  EXPECT_NEAR(run.results["simulatedSeconds"].get<double>(), 20.0, 0.05);
}

TEST(RaceCommand, ATrackOrVehicleOutsideTheCatalogueIsRefused) {
  ::testing::internal::CaptureStderr();
  // The options are filled in directly, without the parser, so the refusal has to come from
  // RunRaceCommand itself.
  RaceCommandOptions options;
  options.track = 99;
  EXPECT_EQ(RunRaceCommand(options), 2);
  // Back to a track that exists, so that the vehicle is what the second run refuses.
  options.track = 1;
  options.vehicle = 0;
  EXPECT_EQ(RunRaceCommand(options), 2);
  // Both runs wrote into this one capture, so the text must hold both messages.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("--track must be between 1 and"), std::string::npos) << err;
  EXPECT_NE(err.find("--vehicle must be between 1 and"), std::string::npos) << err;
}

// The parameter is the race type's name, used both as the --type value and as the raceType
// expected in the results.
class RaceCommandTypes : public ::testing::TestWithParam<const char*> {};

// Every race type the game has runs to its end; who is knocked out and who
// finishes is the race type's business.
TEST_P(RaceCommandTypes, RunsToTheEnd) {
  const RaceRun run =
      RunRace({"--track", kKartRing, "--type", GetParam(), "--opponents", "2", "--laps", "1"});
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.results["raceType"], GetParam());
  EXPECT_TRUE(run.results["complete"].get<bool>());
  // Looser than the Circuit test, which wants "finished" from each racer: here any status but
  // "racing" will do.
  for (const json& racer : run.results["racers"])
    EXPECT_NE(racer["status"], "racing") << racer.dump();
}

INSTANTIATE_TEST_SUITE_P(AllButTimeTrial, RaceCommandTypes,
                         ::testing::Values("Circuit", "LapKnockout", "SpeedTrap", "Checkpoints",
                                           "Elimination", "Drift"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // The type names consist of letters only, so they can serve as test
                           // names unchanged.
                           return std::string(info.param);
                         });

}  // namespace
