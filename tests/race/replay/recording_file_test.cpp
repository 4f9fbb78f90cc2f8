// The recording files' container and the two formats in it: what reads
// back, and every kind of damage refused before a byte of it is used.
#include "race/replay/recording_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "race/replay/ghost_file.h"
#include "race/replay/replay_file.h"

namespace {

// The index goes into Position as (i, 1, -i), so a test can tell from a decoded frame which one it
// was: frame 7 reads back as (7, 1, -7). The numbers beside it are exact in binary floating point
// and can be compared with plain equality.
VehicleState Frame(float i) {
  VehicleState s;
  s.Position = {i, 1.0f, -i};
  s.Rotation = engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  s.Velocity = {2.0f, 0.0f, 0.5f};
  s.Throttle = 0.75f;
  s.Steer = -0.25f;
  return s;
}

GhostLap Lap() {
  GhostLap lap;
  lap.track = "KartRing";
  lap.vehicle = "Formula Car 1";
  lap.lapTime = 38.42f;
  for (int i = 0; i < 30; ++i) lap.frames.push_back(Frame(static_cast<float>(i)));
  return lap;
}

// Two racers match the one opponent plus the player. Their frame lists differ in length, 5000 and
// 5001, so a reader that used one count for both would be caught; frame index 5000 exists in the
// second racer alone.
ReplayRecording Race() {
  ReplayRecording r;
  r.track = "Track #2";
  r.scene = "KartRing";
  // Both 32-bit halves are non-zero, so losing the upper one on the way through the file would
  // show.
  r.routeFingerprint = 0x1234567890abcdefull;
  r.raceType = "Circuit";
  r.difficulty = "Easy";
  r.laps = 2;
  r.opponents = 1;
  r.seed = 3;
  for (int k = 0; k < 2; ++k) {
    ReplayRacer racer;
    racer.name = k == 0 ? "你" : "Zheng Yu";
    racer.vehicle = "Formula Car " + std::to_string(k + 1);
    for (int i = 0; i < 5000 + k; ++i) racer.frames.push_back(Frame(static_cast<float>(i)));
    r.racers.push_back(std::move(racer));
  }
  return r;
}

TEST(RecordingFile, BothFormatsReadBackWhatWasWritten) {
  std::string error;
  const std::optional<GhostLap> lap = DecodeGhostLap(EncodeGhostLap(Lap()), error);
  ASSERT_TRUE(lap) << error;
  EXPECT_EQ(lap->vehicle, "Formula Car 1");
  EXPECT_FLOAT_EQ(lap->lapTime, 38.42f);
  ASSERT_EQ(lap->frames.size(), 30u);
  EXPECT_EQ(lap->frames[7].Position, Frame(7.0f).Position);
  EXPECT_EQ(lap->frames[7].Steer, -0.25f);

  const std::optional<ReplayRecording> race = DecodeReplay(EncodeReplay(Race()), error);
  ASSERT_TRUE(race) << error;
  EXPECT_EQ(race->routeFingerprint, 0x1234567890abcdefull);
  ASSERT_EQ(race->racers.size(), 2u);
  EXPECT_EQ(race->racers[0].name, "你");
  EXPECT_EQ(race->racers[1].frames.size(), 5001u);
  EXPECT_EQ(race->racers[1].frames[5000].Position, Frame(5000.0f).Position);
}

TEST(RecordingFile, DamageOfEveryKindIsRefused) {
  const std::string good = EncodeGhostLap(Lap());
  GhostLap nanLap = Lap();
  // The encoder writes the bad value as it is, under a checksum that matches. The bytes are
  // therefore intact and only the check on the frame's own values can refuse them; the skewed
  // rotation below works the same way.
  nanLap.frames[3].Velocity.x = std::numeric_limits<float>::quiet_NaN();
  GhostLap skewed = Lap();
  skewed.frames[3].Rotation = engine::Quaternion(3.0f, 0.0f, 0.0f, 0.0f);
  GhostLap oneFrame = Lap();
  oneFrame.frames.resize(1);
  std::string flipped = good;
  // One changed bit keeps the size and the structure as they were, so no length check can notice
  // it and the checksum has to.
  flipped[40] ^= 1;
  std::string newer = good;
  // Byte 8 comes right after the eight-character format tag and holds the low byte of the version.
  newer[8] = 2;  // format version 2
  const struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "not a best-lap ghost file"},
      {"a replay", EncodeReplay(Race()), "not a best-lap ghost file"},
      {"header only", good.substr(0, 20), "truncated"},
      {"cut short", good.substr(0, good.size() - 1), "truncated"},
      {"trailing bytes", good + "x", "trailing bytes"},
      {"one bit flipped", flipped, "checksum mismatch"},
      {"another version", newer, "format version 2, this game reads 1"},
      {"a NaN velocity", EncodeGhostLap(nanLap), "malformed frame"},
      {"a rotation far from unit length", EncodeGhostLap(skewed), "malformed frame"},
      {"a lap of one frame", EncodeGhostLap(oneFrame), "malformed lap"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by the previous one cannot satisfy the
    // search below.
    std::string error;
    EXPECT_FALSE(DecodeGhostLap(c.bytes, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(RecordingFile, AReplaysRacerListMustAccountForEveryFrame) {
  // A frame count that promises more frames than the file holds, rewrapped
  // with a valid checksum: the counts are checked against the bytes.
  ReplayRecording r = Race();
  // Built by hand because EncodeReplay would write a true frame count. The fields must stay in the
  // order DecodeReplay reads them, or the test fails before it reaches the racer list.
  std::string payload;
  {
    recording_file::Writer w;
    w.Text(r.track);
    w.Text(r.scene);
    w.U64(r.routeFingerprint);
    w.Text(r.raceType);
    w.Text(r.difficulty);
    w.I32(2);
    w.I32(1);
    w.I32(1);
    w.U64(3);
    w.U32(1);
    w.Text("你");
    w.Text("Formula Car 1");
    // Promises 4,294,967,295 frames and ends the payload there, with not one frame behind it. The
    // count has to be refused before any memory is set aside for it.
    w.U32(0xffffffffu);
    payload = w.bytes();
  }
  std::string error;
  EXPECT_FALSE(DecodeReplay(recording_file::Pack("RCRRPLAY", kReplayFileVersion, payload), error));
  EXPECT_NE(error.find("malformed racer list"), std::string::npos) << error;
}

TEST(RecordingFile, WritingReplacesTheFileWhole) {
  // The process id keeps test runs at the same time out of each other's folder, which the file
  // count below depends on.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("racer-recording-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "lap.ghost";
  std::string error;
  ASSERT_TRUE(recording_file::WriteAtomically(file, "old", error)) << error;
  ASSERT_TRUE(recording_file::WriteAtomically(file, EncodeGhostLap(Lap()), error)) << error;
  std::optional<std::string> bytes = recording_file::ReadWhole(file, error);
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(DecodeGhostLap(*bytes, error)) << error;
  // Only the file itself remains: no temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  // A folder that cannot be written leaves the old file as it was.
  EXPECT_FALSE(recording_file::WriteAtomically(dir / "missing" / "lap.ghost", "new", error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
