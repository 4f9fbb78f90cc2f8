// What the game reads back from the preference store, on both back ends.
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/support/engine_test.h"

namespace {

using engine::PlayerPrefs;

// Each test runs once per back end, and the parameter is the back end's name. The same
// expectations must hold for both.
class PlayerPrefsTest : public EngineTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    // The parameter is a C string, so it is wrapped to compare its text and not its address.
    if (std::string(GetParam()) == "sqlite") {
      ASSERT_TRUE(PlayerPrefs::OpenFile(dir_ / "prefs.db").usesFile());
    }
  }

  // Reads the store again from where it lives (the file, for SQLite).
  void Reopen() {
    if (std::string(GetParam()) == "sqlite") {
      // Switching to memory lets go of the open file first, so the values read afterwards have to
      // come from disk. The memory case skips all this and goes on with the live store.
      PlayerPrefs::UseMemory();
      ASSERT_TRUE(PlayerPrefs::OpenFile(dir_ / "prefs.db").usesFile());
    }
  }

  // GoogleTest builds a new fixture for each test, so each one gets its own directory and no keys
  // carry over.
  test::TempDir dir_;
};

TEST_P(PlayerPrefsTest, AValueReadAsAnotherTypeGivesTheDefault) {
  ASSERT_TRUE(PlayerPrefs::SetInt("Currency", 250));
  ASSERT_TRUE(PlayerPrefs::SetFloat("MasterVolume", 0.5f));
  ASSERT_TRUE(PlayerPrefs::SetString("RaceType", "Circuit"));
  Reopen();

  EXPECT_EQ(PlayerPrefs::GetInt("Currency", -1), 250);
  // Numbers are not converted either: the stored 250 read as a float gives the default 1.5, not
  // 250.
  EXPECT_EQ(PlayerPrefs::GetFloat("Currency", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Currency", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("MasterVolume", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("MasterVolume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("RaceType", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetString("RaceType"), "Circuit");
  EXPECT_TRUE(PlayerPrefs::HasKey("MasterVolume"));

  // A set of another type replaces the value and its type.
  ASSERT_TRUE(PlayerPrefs::SetString("Currency", "many"));
  Reopen();
  // The old integer must be gone after the reload, not kept beside the new text.
  EXPECT_EQ(PlayerPrefs::GetInt("Currency", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("Currency"), "many");
}

TEST_P(PlayerPrefsTest, KeysAreCaseSensitive) {
  ASSERT_TRUE(PlayerPrefs::SetInt("TrackIndex", 4));
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("trackindex"));
  EXPECT_FALSE(PlayerPrefs::HasKey("TRACKINDEX"));
  EXPECT_EQ(PlayerPrefs::GetInt("Trackindex", 9), 9);

  // A store that ignored case would overwrite the 4 here, so both values are read back.
  ASSERT_TRUE(PlayerPrefs::SetInt("trackindex", 1));
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("TrackIndex"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("trackindex"), 1);
}

TEST_P(PlayerPrefsTest, AnEmptyTextIsAPresentValue) {
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerName"));
  ASSERT_TRUE(PlayerPrefs::SetString("PlayerName", ""));
  ASSERT_TRUE(PlayerPrefs::SetString("", "empty key"));
  Reopen();
  EXPECT_TRUE(PlayerPrefs::HasKey("PlayerName"));
  // The default is not empty, which tells a stored empty text from a missing key.
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName", "你"), "");
  EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
}

TEST_P(PlayerPrefsTest, DeletedKeysStayDeleted) {
  ASSERT_TRUE(PlayerPrefs::SetInt("WELCOME_REWARD", 1));
  ASSERT_TRUE(PlayerPrefs::SetInt("LANGUAGE_SELECTED", 1));
  ASSERT_TRUE(PlayerPrefs::DeleteKey("WELCOME_REWARD"));
  // Deleting a key that was never stored counts as success.
  EXPECT_TRUE(PlayerPrefs::DeleteKey("NeverStored"));
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("WELCOME_REWARD"));
  EXPECT_TRUE(PlayerPrefs::HasKey("LANGUAGE_SELECTED"));

  ASSERT_TRUE(PlayerPrefs::DeleteAll());
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("LANGUAGE_SELECTED"));
  // DeleteAll must leave a store that still takes and keeps new values.
  ASSERT_TRUE(PlayerPrefs::SetInt("LANGUAGE_SELECTED", 2));
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("LANGUAGE_SELECTED"), 2);
}

TEST_P(PlayerPrefsTest, ANotANumberFloatIsRefused) {
  ASSERT_TRUE(PlayerPrefs::SetFloat("BestTime", 83.456f));
  engine::LogCapture log;
  // The refused write returns false, logs one error naming the key and leaves the earlier time in
  // place, also after a reload.
  EXPECT_FALSE(PlayerPrefs::SetFloat("BestTime", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(log.Contains("BestTime"));
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetFloat("BestTime"), 83.456f);
}

INSTANTIATE_TEST_SUITE_P(Backends, PlayerPrefsTest, ::testing::Values("memory", "sqlite"),
                         [](const auto& info) { return std::string(info.param); });

// A back end whose writes fail, as a full disk would.
class FailingStore final : public engine::PreferenceStore {
 public:
  // The store hands over one value at the start, so the test can see whether a failed change
  // disturbs it.
  std::vector<engine::PrefEntry> TakeInitialEntries() override { return {{"Currency", 100}}; }
  bool Put(std::string_view, const engine::PrefValue&) override { return false; }
  bool Erase(std::string_view) override { return false; }
  bool EraseAll() override { return false; }
  std::string Describe() const override { return "failing store"; }
  std::string LastError() const override { return "disk full"; }
};

TEST(PlayerPrefsFailure, AFailedWriteReportsFalseLogsAndKeepsTheOldValue) {
  PlayerPrefs::UseStore(std::make_unique<FailingStore>());
  engine::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::SetInt("Currency", 500));
  // This key has no earlier value, so the failed write must not leave it visible in memory.
  EXPECT_FALSE(PlayerPrefs::SetString("PlayerName", "Lin"));
  EXPECT_FALSE(PlayerPrefs::DeleteKey("Currency"));
  EXPECT_FALSE(PlayerPrefs::DeleteAll());
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 100);
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerName"));
  // Each of the four refused calls, deletions included, logs exactly one error.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 4);
  EXPECT_TRUE(log.Contains("Could not save preference \"Currency\" to failing store: disk full"));
  // The failing store is replaced at the end, so it does not stay in use for later tests.
  PlayerPrefs::UseMemory();
}

}  // namespace
