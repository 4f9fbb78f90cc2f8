// Time trials, drift races and replay files through the race command, as a
// user runs them: `racer race --type TimeTrial|Drift`, `--save-replay FILE`
// and `racer replay FILE`.
#include "app/replay_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/race_command.h"
#include "content/builder/scene/game_content.h"
#include "engine/render/window.h"
#include "race/replay/ghost_file.h"
#include "race/replay/recording_file.h"
#include "race/replay/replay_file.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Track number as text, since it is handed to `--track`. The tests below also rely on which track
// it is: messages call it Track #2, and its ghost file carries the scene name KartRing.
constexpr const char* kKartRing = "2";

// `code` stays -1 when the options are refused before the command runs, so a caller's check for 0
// fails too. `results` is a discarded JSON value when the output is not JSON, as with a table or
// an error.
struct CommandRun {
  int code = -1;
  std::string out, err;
  json results;
};

// Goes through the same grammar and option reader as the command line, then runs the race in this
// process. The fixed seed lets runs with the same flags be compared. `--json` is always added, so
// a test of the table has to call the command itself.
CommandRun RunRace(std::vector<std::string> flags) {
  // The last argument 0 leaves a value that is already set in the environment alone.
  setenv("RACER_AUDIO", "null", 0);
  std::vector<std::string> args{"race", "--json", "--seed", "3"};
  args.insert(args.end(), flags.begin(), flags.end());
  std::string error;
  auto line = CommandLine::Parse(args, RaceCommandGrammar(), error);
  RaceCommandOptions options;
  CommandRun run;
  // Either step can fail, and both report through `error`. ADD_FAILURE does not stop the test, so
  // the returned -1 is what makes the caller's ASSERT end it.
  if (!line || !ReadRaceCommandOptions(*line, options, error)) {
    ADD_FAILURE() << error;
    return run;
  }
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  run.code = RunRaceCommand(options);
  run.err = ::testing::internal::GetCapturedStderr();
  run.out = ::testing::internal::GetCapturedStdout();
  // With exceptions turned off, bad output gives a discarded value instead of a throw, so the test
  // still reaches its check of the exit code and prints both streams.
  run.results = json::parse(run.out, nullptr, false);
  return run;
}

// Hands over the raw arguments with the command name first, so the replay command does its own
// checking and its refusals can be tested. Callers that read `results` must pass `--json`
// themselves.
CommandRun RunReplay(std::vector<std::string> flags) {
  setenv("RACER_AUDIO", "null", 0);
  std::vector<std::string> args{"replay"};
  args.insert(args.end(), flags.begin(), flags.end());
  engine::WindowOptions window;
  CommandRun run;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  run.code = RunReplayCommand(args, window);
  run.err = ::testing::internal::GetCapturedStderr();
  run.out = ::testing::internal::GetCapturedStdout();
  run.results = json::parse(run.out, nullptr, false);
  return run;
}

// The pointer leads into `results`, so the run that owns it has to outlive the use. Tests
// therefore keep the run in a named variable.
const json* Player(const json& results) {
  for (const json& r : results["racers"])
    if (r["player"].get<bool>()) return &r;
  return nullptr;
}

// A directory of its own for each object, removed with its contents at the end of the scope. The
// process id keeps test programs that run side by side apart, and the counter separates objects
// within one program.
class TempDir {
 public:
  TempDir()
      : path_(fs::temp_directory_path() / ("racer-replay-test-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(counter_++))) {
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The overload with an error code does not throw on a file system error. A throw from a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  std::string str() const { return path_.string(); }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

size_t TrackCount() { return content::GameContent::Instance().catalogue().tracks.size(); }

// Every shipped track: the approach, then L timed laps, each reported.
TEST(TimeTrialCommand, RunsTheApproachAndTheTimedLapsOnEveryTrack) {
  // Track numbers on the command line start at 1, so the last track is `t == TrackCount()`.
  for (size_t t = 1; t <= TrackCount(); ++t) {
    SCOPED_TRACE("track " + std::to_string(t));
    const CommandRun run =
        RunRace({"--track", std::to_string(t), "--type", "TimeTrial", "--laps", "2"});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    ASSERT_EQ(run.results["racers"].size(), 1u);
    const json& p = *Player(run.results);
    const auto laps = p["lapTimes"].get<std::vector<float>>();
    ASSERT_EQ(laps.size(), 2u);
    // A real lap each (the approach is not one), the best the faster.
    for (float lap : laps) EXPECT_GT(lap, 15.0f);
    EXPECT_FLOAT_EQ(p["bestLap"].get<float>(), std::min(laps[0], laps[1]));
    // The clock ran from the first crossing only: the approach is not in it.
    EXPECT_NEAR(p["totalTime"].get<float>(), laps[0] + laps[1], 0.1f);
  }
}

// A track where the car scores nothing is allowed. Only the highest score over all tracks has to
// be above zero, which is why it is gathered across the loop and checked after it.
TEST(DriftCommand, ReportsPointsBestAndLongestDriftAndTheMedalOnEveryTrack) {
  float mostPoints = 0.0f;
  for (size_t t = 1; t <= TrackCount(); ++t) {
    SCOPED_TRACE("track " + std::to_string(t));
    const CommandRun run =
        RunRace({"--track", std::to_string(t), "--type", "Drift", "--laps", "1"});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    const json& p = *Player(run.results);
    const float points = p["driftPoints"].get<float>();
    // The expected medal and place come from the reported points with the same limits: 7200 points
    // miss 10000 but reach 5000, so silver and place 2. Below 1000 there is no medal and the place
    // is 4. Each limit itself earns the better medal.
    const char* medal = points >= 10000  ? "gold"
                        : points >= 5000 ? "silver"
                        : points >= 1000 ? "bronze"
                                         : "none";
    EXPECT_EQ(p["medal"], medal);
    EXPECT_EQ(p["position"], points >= 10000 ? 1 : points >= 5000 ? 2 : points >= 1000 ? 3 : 4);
    // One drift cannot be worth more than the whole score; one point of slack is allowed.
    EXPECT_LE(p["bestDrift"].get<float>(), points + 1.0f);
    if (points > 0.0f) {
      EXPECT_GT(p["longestDrift"].get<float>(), 0.0f);
    }
    mostPoints = std::max(mostPoints, points);
  }
  // The computer-driven car slides enough to score somewhere.
  EXPECT_GT(mostPoints, 0.0f);
}

TEST(DriftCommand, TheTableShowsTheDriftColumns) {
  setenv("RACER_AUDIO", "null", 0);
  std::string error;
  auto line =
      CommandLine::Parse({"race", "--track", "3", "--type", "Drift", "--laps", "1", "--seed", "3"},
                         RaceCommandGrammar(), error);
  RaceCommandOptions options;
  ASSERT_TRUE(line && ReadRaceCommandOptions(*line, options, error)) << error;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunRaceCommand(options), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The header is matched with its exact spacing, so a change of column widths shows up here.
  EXPECT_NE(out.find("points     best       longest   medal"), std::string::npos) << out;
}

// A saved race plays back to the same standings: places, names, laps and
// lap times.
TEST(ReplayCommand, ASavedRacePlaysBackToTheSameStandings) {
  // Records each race once and plays the same file at two speeds, comparing both with the results
  // of the live race. One case has opponents and the other is a lone time trial.
  const struct Case {
    const char* type;
    const char* opponents;
  } cases[] = {{"Circuit", "3"}, {"TimeTrial", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TempDir dir;
    const std::string file = (dir / "race.replay").string();
    const CommandRun race = RunRace({"--track", kKartRing, "--type", c.type, "--opponents",
                                     c.opponents, "--laps", "2", "--save-replay", file});
    ASSERT_EQ(race.code, 0) << race.out << race.err;
    EXPECT_NE(race.err.find("replay saved to " + file), std::string::npos) << race.err;
    for (const char* speed : {"1", "4"}) {
      SCOPED_TRACE(std::string("speed ") + speed);
      const CommandRun replay = RunReplay({file, "--json", "--speed", speed});
      ASSERT_EQ(replay.code, 0) << replay.out << replay.err;
      const json& a = race.results["racers"];
      const json& b = replay.results["racers"];
      ASSERT_EQ(a.size(), b.size());
      for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].dump());
        EXPECT_EQ(b[i]["position"], a[i]["position"]);
        EXPECT_EQ(b[i]["name"], a[i]["name"]);
        EXPECT_EQ(b[i]["status"], a[i]["status"]);
        const auto lapsA = a[i]["lapTimes"].get<std::vector<float>>();
        const auto lapsB = b[i]["lapTimes"].get<std::vector<float>>();
        // The counts must agree before the loop below indexes both lists with one `k`.
        ASSERT_EQ(lapsA.size(), lapsB.size());
        // The same step by step; at speed 4 the clocks, which run once a
        // frame, see four steps at a time.
        const int s = std::atoi(speed);
        // At speed 1 the laps must agree to 0.0001 s. At speed 4 the slack is 0.02 * 4 + 0.001 =
        // 0.081 s, one frame of four steps plus a little for rounding.
        const float slack = s == 1 ? 1e-4f : 0.02f * static_cast<float>(s) + 1e-3f;
        for (size_t k = 0; k < lapsA.size(); ++k) EXPECT_NEAR(lapsA[k], lapsB[k], slack);
        if (s == 1) {
          EXPECT_NEAR(b[i]["totalTime"].get<float>(), a[i]["totalTime"].get<float>(), 1e-4f);
        }
      }
    }
  }
}

// Bytes of a valid replay file, for the damaged copies below.
std::string Bytes(const std::string& file) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty string.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes are written before a command reads them.
void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Most bad files are made from one good recording with a single thing changed, so each message can
// be tied to its cause. A refusal means exit code 2, the reason on stderr and nothing on stdout.
TEST(ReplayCommand, ADamagedForeignOrOtherTrackFileIsRefusedWithAClearMessage) {
  TempDir dir;
  const std::string good = (dir / "good.replay").string();
  const CommandRun race = RunRace({"--track", kKartRing, "--type", "Circuit", "--opponents", "1",
                                   "--laps", "1", "--save-replay", good});
  ASSERT_EQ(race.code, 0) << race.err;
  const std::string bytes = Bytes(good);
  std::string flipped = bytes;
  // Flips one bit and keeps the length, so the checksum has to find the damage, not the check for
  // a truncated file.
  flipped[flipped.size() / 2] ^= 0x40;
  std::string error;
  std::optional<ReplayRecording> recording = DecodeReplay(bytes, error);
  ASSERT_TRUE(recording) << error;
  ReplayRecording otherLayout = *recording;
  // Flipping the lowest bit gives a different fingerprint whatever the recorded one was. The copy
  // is encoded anew below, so it is refused for its layout and not for its checksum.
  otherLayout.routeFingerprint ^= 1;
  ReplayRecording otherTrack = *recording;
  otherTrack.scene = "MoonBase";
  // Encoded below as a ghost file, a different kind of file that the replay command must not take
  // for a race.
  GhostLap lap;
  lap.track = "KartRing";
  lap.vehicle = "Formula Car 1";
  lap.lapTime = 40.0f;
  lap.frames.resize(10);

  const struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"damaged", flipped, "checksum mismatch"},
      {"truncated", bytes.substr(0, bytes.size() - 100), "truncated"},
      {"empty", "", "not a race replay file"},
      {"a ghost file", EncodeGhostLap(lap), "not a race replay file"},
      {"another layout", EncodeReplay(otherLayout), "recorded on another layout of Track #2"},
      {"a track this game lacks", EncodeReplay(otherTrack), "a track this game does not have"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "bad.replay";
    Write(file, c.bytes);
    const CommandRun replay = RunReplay({file.string()});
    EXPECT_EQ(replay.code, 2);
    EXPECT_NE(replay.err.find(c.message), std::string::npos) << replay.err;
    EXPECT_TRUE(replay.out.empty()) << replay.out;
  }
  const CommandRun missing = RunReplay({(dir / "none.replay").string()});
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
  // The file is the good one, so only the speed can be the reason for the refusal.
  const CommandRun badSpeed = RunReplay({good, "--speed", "3"});
  EXPECT_EQ(badSpeed.code, 2);
  EXPECT_NE(badSpeed.err.find("--speed must be 1, 2 or 4"), std::string::npos) << badSpeed.err;
}

// The best lap is kept in the data directory: the next run races it, and a
// damaged ghost file is ignored with one warning and replaced.
TEST(TimeTrialCommand, TheBestLapIsKeptAcrossRunsAndADamagedGhostIsIgnored) {
  TempDir dir;
  // No run names a vehicle, so this path holds only while the command picks Formula Car 1 by
  // default.
  const fs::path ghost = dir / GhostFileName("KartRing", "Formula Car 1");
  const CommandRun first = RunRace({"--track", kKartRing, "--type", "TimeTrial", "--laps", "1",
                                    "--data-dir", dir.str(), "--verbose"});
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_TRUE(fs::exists(ghost));
  // The directory starts empty, so the first run has no lap to race. It uses the same flags as the
  // second, which makes the missing line meaningful.
  EXPECT_EQ(first.err.find("Racing the best lap kept"), std::string::npos);
  std::string error;
  std::optional<GhostLap> kept = DecodeGhostLap(Bytes(ghost.string()), error);
  ASSERT_TRUE(kept) << error;
  EXPECT_FLOAT_EQ(kept->lapTime, (*Player(first.results))["bestLap"].get<float>());

  const CommandRun second = RunRace({"--track", kKartRing, "--type", "TimeTrial", "--laps", "1",
                                     "--data-dir", dir.str(), "--verbose"});
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_NE(second.err.find("Racing the best lap kept for Formula Car 1 on KartRing"),
            std::string::npos)
      << second.err;

  // Both damaged texts are built before the first pass. The second is therefore cut from the good
  // ghost of the runs above, not from the garbage that the first pass writes.
  for (const std::string& damage : {std::string("garbage"), Bytes(ghost.string()).substr(0, 200)}) {
    Write(ghost, damage);
    const CommandRun damaged = RunRace(
        {"--track", kKartRing, "--type", "TimeTrial", "--laps", "1", "--data-dir", dir.str()});
    ASSERT_EQ(damaged.code, 0) << damaged.err;
    size_t warnings = 0;
    std::istringstream lines(damaged.err);
    for (std::string l; std::getline(lines, l);)
      warnings += l.find("warning") != std::string::npos && l.find("ghost") != std::string::npos;
    EXPECT_EQ(warnings, 1u) << damaged.err;
    EXPECT_NE(damaged.err.find("Best-lap ghost " + ghost.string() + " ignored"), std::string::npos)
        << damaged.err;
    EXPECT_TRUE(DecodeGhostLap(Bytes(ghost.string()), error)) << "the lap of this run replaces it";
  }
}

}  // namespace
