// `racer race` as a user runs it: the options it takes or refuses, and whole
// races on the smallest shipped track read back from the JSON it prints.
#include "app/race_command.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/race_results.h"
#include "content/builder/scene/game_content.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/resources/resources.h"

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
        OptionCase{"MisspeltFlag", {"--lap", "3"}, "lap"},
        // Numbers are read whole and within their range: nothing wraps,
        // nothing is ignored, nothing half-read.
        OptionCase{"TrackPastTheType", {"--track", "4294967297"}, "--track must be between 1 and"},
        OptionCase{"TrackPastLongLong", {"--track", "99999999999999999999"}, "--track must be"},
        OptionCase{"OpponentsPastTheType",
                   {"--opponents", "4294967296"},
                   "--opponents must be between 0 and 32"},
        OptionCase{
            "NegativeOpponents", {"--opponents", "-1"}, "--opponents must be between 0 and 32"},
        OptionCase{"LapsWithLetters", {"--laps", "3x"}, "--laps expects a whole number, got '3x'"},
        OptionCase{"TimeLimitInfinite", {"--time-limit", "inf"}, "--time-limit must be between"},
        OptionCase{"TimeLimitHuge", {"--time-limit", "1e300"}, "--time-limit must be between"},
        OptionCase{
            "TimeLimitWithLetters", {"--time-limit", "5abc"}, "--time-limit expects seconds"},
        OptionCase{
            "TimeLimitNotANumberAtAll", {"--time-limit", "nan"}, "--time-limit expects seconds"},
        OptionCase{"TimeLimitNegative", {"--time-limit", "-5"}, "--time-limit must be between"},
        OptionCase{"TimeLimitFraction", {"--time-limit", "12.5"}, ""},
        // A value flag never takes the next flag as its value.
        OptionCase{"ValueFlagBeforeAFlag", {"--data-dir", "--json"}, "--data-dir needs a value"},
        OptionCase{"EmptyDataDir", {"--data-dir", ""}, "--data-dir needs a value"},
        OptionCase{"ValueMissingAtTheEnd", {"--seed"}, "--seed needs a value"},
        OptionCase{"HelpIsAFlag", {"--help"}, ""},
        OptionCase{"OpponentVehicles", {"--opponent-vehicles", "1,7,8"}, ""},
        OptionCase{"OneOpponentVehicle", {"--opponent-vehicles", "3"}, ""},
        OptionCase{"OpponentVehicleNotANumber",
                   {"--opponent-vehicles", "2,x"},
                   "--opponent-vehicles must be vehicle numbers"},
        OptionCase{"OpponentVehicleZero",
                   {"--opponent-vehicles", "0,2"},
                   "--opponent-vehicles must be vehicle numbers"},
        OptionCase{"OpponentVehiclesGap",
                   {"--opponent-vehicles", "1,,2"},
                   "--opponent-vehicles must be vehicle numbers"},
        OptionCase{"Mixed", {"--mixed"}, ""},
        OptionCase{"MixedAndAList",
                   {"--mixed", "--opponent-vehicles", "1,2"},
                   "--mixed and --opponent-vehicles both choose the opponents"},
        OptionCase{"OpponentVehicleNegative",
                   {"--opponent-vehicles", "-1"},
                   "--opponent-vehicles must be vehicle numbers"}),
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

// The opponents' vehicles are the list's, taken in turn; a number past the
// catalogue is refused before anything runs.
TEST(RaceCommand, OpponentVehiclesComeFromTheListInTurn) {
  const RaceRun run = RunRace({"--track", kKartRing, "--type", "Circuit", "--opponents", "3",
                               "--laps", "1", "--opponent-vehicles", "2,3"});
  ASSERT_EQ(run.code, 0) << run.out;
  std::vector<std::string> vehicles;
  for (const json& racer : run.results["racers"])
    if (!racer["player"].get<bool>()) vehicles.push_back(racer["vehicle"].get<std::string>());
  std::sort(vehicles.begin(), vehicles.end());
  EXPECT_EQ(vehicles,
            (std::vector<std::string>{"Formula Car 2", "Formula Car 2", "Formula Car 3"}));

  ::testing::internal::CaptureStderr();
  RaceCommandOptions options;
  options.opponentVehicles = {2, 999};
  EXPECT_EQ(RunRaceCommand(options), 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("--opponent-vehicles: 999 is not a vehicle"), std::string::npos) << err;
}

// Positions of a finished race are 1..N, each once.
void ExpectPermutation(const json& racers) {
  std::vector<int> positions;
  for (const json& racer : racers) positions.push_back(racer["position"].get<int>());
  std::sort(positions.begin(), positions.end());
  for (size_t i = 0; i < positions.size(); ++i)
    EXPECT_EQ(positions[i], static_cast<int>(i) + 1) << racers.dump();
}

// A lap knockout runs one lap fewer than it has racers, whatever --laps
// says: its time limit follows those laps, it is complete only when every
// racer is finished or out (the player may be out early), and it prints the
// laps raced.
TEST(RaceCommand, ALapKnockoutRunsItsOwnLapsToTheEnd) {
  const RaceRun run = RunRace({"--track", kKartRing, "--type", "LapKnockout", "--opponents", "7",
                               "--laps", "2", "--seed", "1"});
  ASSERT_EQ(run.code, 0) << run.out;
  ASSERT_TRUE(run.results.is_object()) << run.out;
  EXPECT_TRUE(run.results["complete"].get<bool>());
  EXPECT_EQ(run.results["laps"], 7);
  ASSERT_EQ(run.results["racers"].size(), 8u);
  int finished = 0;
  for (const json& racer : run.results["racers"]) {
    EXPECT_NE(racer["status"], "racing") << racer.dump();
    finished += racer["status"] == "finished";
  }
  EXPECT_EQ(finished, 1);
  ExpectPermutation(run.results["racers"]);
}

// Count-down race types report lap durations (the clock's time left is not
// a lap), and knocked-out racers take the places after the others, the
// first out last. Track 5, seed 5 knocked out two racers who both read 3rd.
TEST(RaceCommand, CountDownRacesReportLapDurationsAndDistinctPlaces) {
  for (const char* type : {"Elimination", "Checkpoints"}) {
    SCOPED_TRACE(type);
    const RaceRun run =
        RunRace({"--track", "5", "--type", type, "--opponents", "3", "--laps", "3", "--seed", "5"});
    ASSERT_EQ(run.code, 0) << run.out;
    ExpectPermutation(run.results["racers"]);
    for (const json& racer : run.results["racers"]) {
      SCOPED_TRACE(racer.dump());
      const auto laps = racer["lapTimes"].get<std::vector<float>>();
      EXPECT_EQ(laps.size(), racer["laps"].get<size_t>());
      float sum = 0.0f;
      for (float lap : laps) {
        EXPECT_GT(lap, 10.0f);
        sum += lap;
      }
      EXPECT_LE(sum, racer["totalTime"].get<float>() + 0.05f);
      if (!laps.empty()) {
        EXPECT_FLOAT_EQ(racer["bestLap"].get<float>(), *std::min_element(laps.begin(), laps.end()));
      }
    }
  }
}

// Asking for more opponents than the grid holds races the grid, and says so.
TEST(RaceCommand, MoreOpponentsThanTheGridAreCutToItAndSaid) {
  ::testing::internal::CaptureStderr();
  const RaceRun run =
      RunRace({"--track", kKartRing, "--type", "Circuit", "--opponents", "23", "--laps", "1"});
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.results["racers"].size(), 8u);
  EXPECT_NE(err.find("has 8 starting positions: racing with 7 opponents, not 23"),
            std::string::npos)
      << err;
}

// The temporary store of a run without --data-dir goes on every way out:
// a refused option, a race cut short, a race run to its end.
TEST(RaceCommand, TheTemporaryStoreIsRemovedOnEveryExit) {
  const std::filesystem::path tmp =
      std::filesystem::temp_directory_path() / ("racer-command-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(tmp);
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  ::testing::internal::CaptureStderr();
  RaceCommandOptions refused;
  refused.track = 99;
  EXPECT_EQ(RunRaceCommand(refused), 2);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(RunRace({"--track", kKartRing, "--opponents", "1", "--time-limit", "5"}).code, 1);
  EXPECT_EQ(RunRace({"--track", kKartRing, "--opponents", "1", "--laps", "1"}).code, 0);
  if (old) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(tmp))
    left.push_back(entry.path().filename().string());
  EXPECT_TRUE(left.empty()) << left.front();
  std::filesystem::remove_all(tmp);
}

// The results table lines up whatever the names hold: Chinese characters
// take two columns each, and control characters or malformed bytes from the
// store never reach the terminal raw.
TEST(RaceResultsTable, ColumnsLineUpAndNamesAreSafeToPrint) {
  RaceResults results;
  results.track = "Track #1";
  results.complete = true;
  const char* names[] = {"Zheng Yu", "你", "张伟明", "Red\x1b[31m\nLine",
                         "\xFF\xFE"
                         "A\xC3"};
  for (const char* name : names) {
    RacerResult r;
    r.position = static_cast<int>(results.racers.size()) + 1;
    r.name = name;
    r.vehicle = "Formula Car 1";
    r.isPlayer = std::string(name) == "你";
    results.racers.push_back(r);
  }
  const std::string table = FormatResultsTable(results);
  std::vector<std::string> rows;
  for (size_t start = 0, end; (end = table.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(table.substr(start, end - start));
  ASSERT_GE(rows.size(), 2u + std::size(names)) << table;
  // The vehicle column starts at the same terminal column on every row.
  auto vehicleColumn = [](const std::string& row) {
    const size_t at = row.find("Formula Car 1");
    int columns = 0;
    for (size_t i = 0; i < at;) {
      const unsigned char c = static_cast<unsigned char>(row[i]);
      const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      // Every CJK character here is three bytes and two columns; U+FFFD is three and one.
      columns += length == 3 && row.compare(i, 3, "\xEF\xBF\xBD") != 0 ? 2 : 1;
      i += length;
    }
    return columns;
  };
  for (size_t i = 0; i < std::size(names); ++i) {
    const std::string& row = rows[2 + i];
    SCOPED_TRACE(row);
    EXPECT_EQ(vehicleColumn(row), 26);
    EXPECT_EQ(row.find('\x1b'), std::string::npos);
    EXPECT_EQ(row.find('\xFF'), std::string::npos);
  }
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), static_cast<long>(rows.size()));
  // The JSON of the same results prints too (malformed text is replaced).
  const json parsed = json::parse(FormatResultsJson(results), nullptr, false);
  ASSERT_FALSE(parsed.is_discarded());
  EXPECT_EQ(parsed["racers"][4]["name"],
            "\xEF\xBF\xBD\xEF\xBF\xBD"
            "A\xEF\xBF\xBD");
}

// A copy of the shipped content with the first track's file and the first
// car's file damaged, for the length of one test.
class BrokenFirstItems : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = engine::Resources::ContentDirectory();
    dir_ = std::filesystem::temp_directory_path() /
           ("racer-broken-content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::copy(original_, dir_, std::filesystem::copy_options::recursive);
    std::ofstream(dir_ / "tracks/speedway_oval.json") << R"({"format": 1, "title": )";
    std::ofstream(dir_ / "vehicles/formula_car_1.json") << R"({"format": 2})";
    engine::Resources::SetContentDirectory(dir_.string());
    content::GameContent::Reset();
  }
  void TearDown() override {
    engine::Resources::SetContentDirectory(original_);
    content::GameContent::Reset();
    std::filesystem::remove_all(dir_);
  }
  std::string original_;
  std::filesystem::path dir_;
};

// Broken items keep their numbers: choosing one is refused with the
// loader's error, and the others race under their own numbers.
TEST_F(BrokenFirstItems, KeepTheirNumbersAndAreRefusedByName) {
  const struct {
    std::vector<std::string> flags;
    std::string error;  // empty: races
  } cases[] = {
      {{"--track", "1"}, "speedway_oval.json: not valid JSON"},
      {{"--track", "2", "--vehicle", "1"}, "formula_car_1.json: format"},
  };
  for (const auto& c : cases) {
    RaceCommandOptions options;
    std::string error;
    std::vector<std::string> args{"race"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    auto line = CommandLine::Parse(args, RaceCommandGrammar(), error);
    ASSERT_TRUE(line && ReadRaceCommandOptions(*line, options, error)) << error;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunRaceCommand(options), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
  const RaceRun run = RunRace(
      {"--track", "2", "--vehicle", "2", "--type", "Circuit", "--opponents", "1", "--laps", "1"});
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.results["track"], "Track #2");
  for (const json& racer : run.results["racers"]) {
    if (racer["player"].get<bool>()) {
      EXPECT_EQ(racer["vehicle"], "Formula Car 2");
    }
  }
}

// A stored player name that is not UTF-8 reads with its bad bytes replaced:
// the race runs and its JSON prints.
TEST(RaceCommand, AStoredNameThatIsNotUtf8IsReplacedNotThrownOn) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("racer-name-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    auto opened = engine::SqlitePreferenceStore::Open(dir / "prefs.db");
    ASSERT_TRUE(opened.store) << opened.message;
    ASSERT_TRUE(opened.store->Put("PlayerName", std::string("\xFF\xFE"
                                                            "A\xC3")));
  }
  const RaceRun run = RunRace({"--track", kKartRing, "--type", "Circuit", "--opponents", "1",
                               "--laps", "1", "--data-dir", dir.string()});
  engine::PlayerPrefs::UseMemory();
  std::filesystem::remove_all(dir);
  ASSERT_EQ(run.code, 0) << run.out;
  ASSERT_TRUE(run.results.is_object()) << run.out;
  bool found = false;
  for (const json& racer : run.results["racers"]) {
    if (racer["player"].get<bool>()) {
      EXPECT_EQ(racer["name"],
                "\xEF\xBF\xBD\xEF\xBF\xBD"
                "A\xEF\xBF\xBD");
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

// Stopped from outside (Ctrl-C, a kill), the run still takes its
// temporary store with it.
TEST(RaceCommand, TheTemporaryStoreGoesWhenTheRunIsStopped) {
  const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                    ("racer-command-signal-" + std::to_string(::getpid()));
  std::filesystem::create_directories(tmp);
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("TMPDIR", tmp.c_str(), 1);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      RaceCommandOptions options;
      options.track = 5;
      options.opponents = 7;
      options.laps = 50;
      ::_exit(RunRaceCommand(options) == 0 ? 0 : 3);
    }
    // Once the store folder is there, the race is under way.
    for (int wait = 0; wait < 500 && std::filesystem::is_empty(tmp); ++wait) ::usleep(10000);
    ASSERT_FALSE(std::filesystem::is_empty(tmp)) << "the run made no store";
    ::usleep(200000);
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
  }
  std::filesystem::remove_all(tmp);
}

// The parameter is the race type's name, used both as the --type value and as the raceType
// expected in the results.
class RaceCommandTypes : public ::testing::TestWithParam<const char*> {};

// Every race type the game has runs to its end, and every racer is
// finished or out (a time trial's racer once it ran its laps); who is
// knocked out and who finishes is the race type's business.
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

INSTANTIATE_TEST_SUITE_P(EveryType, RaceCommandTypes,
                         ::testing::Values("Circuit", "LapKnockout", "TimeTrial", "SpeedTrap",
                                           "Checkpoints", "Elimination", "Drift"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
