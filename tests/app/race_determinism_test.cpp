// The same seed gives the same race, byte for byte: each case runs one 8-car
// race four ways (two `racer race --json` processes, twice in this process),
// twice more with every scene's components run in a shuffled order, as if
// the builders had added them in another order, and once with the race
// screen that the headless command leaves out. The results must be the
// same text; only the wall-clock figures may differ.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/race_command.h"
#include "engine/scene/scene.h"

namespace {

using nlohmann::json;

struct RaceCase {
  std::string name;
  std::vector<std::string> flags;
};

std::vector<std::string> CommandFlags(const RaceCase& c) {
  std::vector<std::string> flags{"race", "--json", "--opponents", "7"};
  flags.insert(flags.end(), c.flags.begin(), c.flags.end());
  return flags;
}

// The results as text, without what the machine decides (wall time, speed).
std::string RaceText(const std::string& printed) {
  json results = json::parse(printed, nullptr, /*allow_exceptions=*/false);
  if (!results.is_object()) return "not JSON: " + printed;
  results.erase("wallSeconds");
  results.erase("ratio");
  return results.dump(1);
}

std::string RunInThisProcess(const RaceCase& c, uint64_t shuffleSeed, bool raceScreen = false) {
  std::string error;
  auto line = CommandLine::Parse(CommandFlags(c), RaceCommandGrammar(), error);
  RaceCommandOptions options;
  if (!line || !ReadRaceCommandOptions(*line, options, error)) return "bad options: " + error;
  options.raceScreen = raceScreen;
  engine::Scene::ShuffleHookOrder(shuffleSeed);
  ::testing::internal::CaptureStdout();
  const int code = RunRaceCommand(options);
  const std::string out = ::testing::internal::GetCapturedStdout();
  engine::Scene::ShuffleHookOrder(0);
  return "exit " + std::to_string(code) + "\n" + RaceText(out);
}

std::string RunInAProcess(const RaceCase& c) {
  std::string command = "RACER_AUDIO=null " RACER_BINARY;
  for (const std::string& flag : CommandFlags(c)) command += " '" + flag + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "could not start " + command;
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return "exit " + std::to_string(code) + "\n" + RaceText(out);
}

// Where two results part, for the failure message: the differing lines.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t line = 1, start = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) {
      const size_t endA = a.find('\n', i), endB = b.find('\n', i);
      return "line " + std::to_string(line) + ":\n  " + a.substr(start, endA - start) + "\n  " +
             b.substr(start, endB - start);
    }
    if (a[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  return a.size() == b.size() ? "same" : "one is longer";
}

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class RaceDeterminism : public ::testing::TestWithParam<RaceCase> {};

TEST_P(RaceDeterminism, SameSeedSameResultsWhateverTheProcessOrComponentOrder) {
  const RaceCase& c = GetParam();
  const std::string first = RunInAProcess(c);
  ASSERT_EQ(first.rfind("exit 0\n", 0), 0u) << first;
  ASSERT_NE(first.find("\"complete\": true"), std::string::npos) << first;
  const struct {
    const char* what;
    std::string results;
  } runs[] = {
      {"a second process", RunInAProcess(c)},
      {"in this process", RunInThisProcess(c, 0)},
      {"again in this process", RunInThisProcess(c, 0)},
      {"components in a shuffled order", RunInThisProcess(c, 1)},
      {"components in another shuffled order", RunInThisProcess(c, 0x5eed)},
      // The headless command leaves the race screen out; the race it shows
      // in a window must be the same race.
      {"with the race screen", RunInThisProcess(c, 0, /*raceScreen=*/true)},
  };
  for (const auto& run : runs)
    EXPECT_TRUE(run.results == first)
        << run.what << " differs at " << FirstDifference(first, run.results);
}

// Several tracks and race types, 8 cars each, one lap: short enough for the
// suite, long enough for every car to meet the others and the road's bends.
INSTANTIATE_TEST_SUITE_P(
    EightCars, RaceDeterminism,
    ::testing::Values(RaceCase{"OvalCircuit",
                               {"--track", "1", "--type", "Circuit", "--laps", "1", "--seed", "7"}},
                      RaceCase{"KartRingKnockout",
                               {"--track", "2", "--type", "LapKnockout", "--laps", "1", "--seed",
                                "3", "--time-limit", "300"}},
                      RaceCase{
                          "ForestCheckpoints",
                          {"--track", "3", "--type", "Checkpoints", "--laps", "1", "--seed", "11"}},
                      RaceCase{"CanyonEliminationHard",
                               {"--track", "7", "--type", "Elimination", "--laps", "1",
                                "--difficulty", "Hard", "--seed", "2"}}),
    [](const ::testing::TestParamInfo<RaceCase>& info) { return info.param.name; });

}  // namespace
