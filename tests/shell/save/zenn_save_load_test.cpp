// The save file: written atomically, verified by its digest, and a damaged
// or changed file reset with the warning and kept aside, never lost.
#include "shell/save/zenn_save_load.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/support/engine_test.h"

namespace {

namespace fs = std::filesystem;
// Checks the whole life of the save file on a real temporary directory: creation, saving, loading,
// damage, a failed write and a kill in mid-save. SaveProgress writes the process-wide SaveData
// with a digest over its content, and LoadProgress either restores it or, when the file does not
// hold up, moves it aside, logs this warning and starts a new game. Tests blank the instance
// between saving and loading, so what they find afterwards came from the file.
constexpr const char* kWarning = "Save file modification detected, Resetting your progress !";

class SaveLoadTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::DataDirectory::SetOverride(dir_.path());
    // The instance outlives a test, so it is blanked here and again in TearDown to keep one test's
    // values from the next.
    SaveData::SetInstance(SaveData{});
  }
  void TearDown() override { SaveData::SetInstance(SaveData{}); }
  fs::path File() const { return dir_ / "SavedGame.json"; }
  // Matches on the start of the name only, as the rest varies. Folders count too, which the folder
  // test relies on.
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      if (entry.path().filename().string().rfind("SavedGame.json.damaged-", 0) == 0)
        found.push_back(entry.path());
    return found;
  }
  // The level, coins, language and rewards all differ from a new game's (level 1, 0 coins,
  // language 40, no rewards), so a reset cannot be mistaken for a load. Day 3 stays unclaimed for
  // the edit that claims it by hand.
  static SaveData Played() {
    SaveData data;
    data.Level = 3;
    data.Coins = 750;
    data.language = Language::English;
    data.dailyRewardsData = Zenn_DailyRewardsSaveableData{
        {{"Day 1", true}, {"Day 2", true}, {"Day 3", false}}, "2027-01-04T09:30:00"};
    return data;
  }
  void SavePlayed() {
    SaveData::SetInstance(Played());
    ASSERT_TRUE(Zenn_SaveLoad::SaveProgress());
    // Leaves defaults in memory, so a later load that did nothing would show up as 0 coins, not
    // 750.
    SaveData::SetInstance(SaveData{});
  }

  test::TempDir dir_;
};

TEST_F(SaveLoadTest, AFirstLaunchWritesANewGameWithItsDigest) {
  engine::LogCapture log;
  EXPECT_EQ(Zenn_SaveLoad::LoadProgress(), SaveLoadResult::NewGame);
  EXPECT_TRUE(log.Contains("New Game Creation Successful --> " + File().string()));
  const std::string text = test::ReadFile(File());
  const std::string expected =
      "{\n"
      "    \"Level\": 1,\n"
      "    \"Coins\": 0,\n"
      "    \"language\": 40,\n"
      "    \"dailyRewardsData\": {\n"
      "        \"rewards\": [],\n"
      "        \"lastRewardClaimTime\": \"\"\n"
      "    },\n"
      "    \"hashOfSaveData\": \"";
  // Pins the layout to the space. The edit cases further down search for these same spellings, so
  // a change of format has to be carried over to them.
  ASSERT_EQ(text.substr(0, expected.size()), expected);
  EXPECT_TRUE(std::regex_search(text, std::regex("\"hashOfSaveData\": \"[0-9a-f]{64}\"\n}$")));
  EXPECT_EQ(SaveData::Instance().hashOfSaveData.size(), 64u);
  // The digest is the SHA-256 of the same record with an empty digest.
  SaveData copy = SaveData::Instance();
  // The digest cannot cover itself, so the field is emptied before the record is hashed again.
  copy.hashOfSaveData.clear();
  EXPECT_EQ(SaveData::Instance().hashOfSaveData, Zenn_SaveLoad::HashGenerator(copy.ToJson()));
  // The well-known SHA-256 test value for "abc", which checks the hash apart from the save format.
  EXPECT_EQ(Zenn_SaveLoad::HashGenerator("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(SaveLoadTest, ASavedGameLoadsBackWholeAndThePreviousCopyIsKept) {
  SavePlayed();
  const std::string first = test::ReadFile(File());
  engine::LogCapture log;
  EXPECT_EQ(Zenn_SaveLoad::LoadProgress(), SaveLoadResult::Loaded);
  SaveData expected = Played();
  // Played has no digest, as that is set on saving. Taking over the loaded one lets the comparison
  // cover the other fields.
  expected.hashOfSaveData = SaveData::Instance().hashOfSaveData;
  EXPECT_EQ(SaveData::Instance(), expected);
  EXPECT_TRUE(log.Contains("Game Load Successful --> " + File().string()));
  EXPECT_FALSE(log.Contains(kWarning));

  SaveData::Instance().Coins = 900;
  ASSERT_TRUE(Zenn_SaveLoad::SaveProgress());
  // The second save keeps the first file byte for byte as the backup, and the temporary file is
  // gone once the save is done.
  EXPECT_EQ(test::ReadFile(dir_ / "SavedGame.json.bak"), first);
  EXPECT_FALSE(fs::exists(dir_ / "SavedGame.json.tmp"));
  Zenn_SaveLoad::DeleteProgress();
  EXPECT_FALSE(fs::exists(File()));
}

// Each case edits the written file; `reset` says whether loading must reset.
struct Edit {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  // Gets the whole text of a good save and returns what is written in its place.
  std::function<std::string(const std::string&)> change;
  bool reset;
};

// Changes the first match only. Text that is not found comes back unchanged, so a pattern must fit
// the written format exactly.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class SaveFileEdits : public SaveLoadTest, public ::testing::WithParamInterface<Edit> {};

// Saves a good game, writes the edited text over it and loads. A case without reset must keep the
// 750 coins and leave no copy aside; the others must end in a new game with the edited file kept
// byte for byte.
TEST_P(SaveFileEdits, ResetWithTheWarningAndKeepTheFileAsideOrKeepTheGame) {
  SavePlayed();
  const std::string damaged = GetParam().change(test::ReadFile(File()));
  test::WriteFile(File(), damaged);
  engine::LogCapture log;
  const SaveLoadResult result = Zenn_SaveLoad::LoadProgress();
  if (!GetParam().reset) {
    EXPECT_EQ(result, SaveLoadResult::Loaded);
    EXPECT_FALSE(log.Contains(kWarning));
    EXPECT_EQ(SaveData::Instance().Coins, 750);
    EXPECT_TRUE(DamagedCopies().empty());
    return;
  }
  EXPECT_EQ(result, SaveLoadResult::Reset);
  EXPECT_TRUE(log.Contains(kWarning));
  // The warning comes before the load line.
  const auto& lines = log.lines();
  // Gives the index of the first log line holding the text, or the number of lines if there is
  // none. A missing warning then ranks last and fails the comparison below.
  auto at = [&](const std::string& t) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.find(t) != std::string::npos) return i;
    return lines.size();
  };
  EXPECT_LT(at(kWarning), at("Game Load Successful --> "));
  SaveData defaults;
  // The fresh save has a digest of its own, which plain defaults lack; it is copied so that the
  // rest can be compared.
  defaults.hashOfSaveData = SaveData::Instance().hashOfSaveData;
  EXPECT_EQ(SaveData::Instance(), defaults);
  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u) << "the damaged file is kept aside";
  EXPECT_EQ(test::ReadFile(copies[0]), damaged);
  // The fresh file is a good one: the next start loads it quietly.
  log.Clear();
  // A reset must also repair the file on disk, or the player would lose the progress again at each
  // start.
  EXPECT_EQ(Zenn_SaveLoad::LoadProgress(), SaveLoadResult::Loaded);
  EXPECT_FALSE(log.Contains(kWarning));
}

INSTANTIATE_TEST_SUITE_P(
    SaveLoad, SaveFileEdits,
    ::testing::Values(
        Edit{
            "OnlyTheLanguageChanged",
            [](const std::string& t) { return Replace(t, "\"language\": 10", "\"language\": 22"); },
            false},
        Edit{"CoinsChanged",
             [](const std::string& t) { return Replace(t, "\"Coins\": 750", "\"Coins\": 751"); },
             true},
        Edit{"ARewardClaimedByHand",
             [](const std::string& t) {
               // The first match is Day 3, the one unclaimed day in the saved game.
               return Replace(t, "\"isClaimed\": false", "\"isClaimed\": true");
             },
             true},
        Edit{"ClaimTimeMovedBack",
             [](const std::string& t) { return Replace(t, "2027-01-04", "2026-01-04"); }, true},
        Edit{"TruncatedToHalf", [](const std::string& t) { return t.substr(0, t.size() / 2); },
             true},
        Edit{"Empty", [](const std::string&) { return std::string(); }, true},
        Edit{"TenMegabytesOfGarbage",
             [](const std::string&) {
               // 10u << 20 is 10485760 bytes.
               std::string junk(10u << 20, '\0');
               // The fixed seed gives the same garbage on each run, so a failure can be repeated.
               std::mt19937 random(7);
               for (char& c : junk) c = static_cast<char>(random());
               return junk;
             },
             true},
        Edit{"NotJson", [](const std::string&) { return std::string("Level=3\nCoins=750\n"); },
             true},
        Edit{"AListNotAnObject", [](const std::string&) { return std::string("[1, 2, 3]"); }, true},
        Edit{
            "CoinsAsText",
            [](const std::string& t) { return Replace(t, "\"Coins\": 750", "\"Coins\": \"750\""); },
            true},
        Edit{"CoinsBeyondAnInt",
             [](const std::string& t) {
               // Still valid JSON, but above 2147483647, the most a 32-bit int holds.
               return Replace(t, "\"Coins\": 750", "\"Coins\": 99999999999");
             },
             true},
        Edit{"RewardsNotAList",
             [](const std::string& t) {
               // Finds the list and its first closing bracket. The reward entries hold no brackets
               // of their own, so that one ends the list.
               const size_t from = t.find("\"rewards\": [");
               const size_t to = t.find(']', from);
               return t.substr(0, from) + "\"rewards\": 5" + t.substr(to + 1);
             },
             true},
        Edit{"UnknownLanguage",
             [](const std::string& t) {
               // Changing the language alone to 22 still loads, as the first case shows, so here
               // it is the unknown number 400 that causes the reset.
               return Replace(t, "\"language\": 10", "\"language\": 400");
             },
             true},
        Edit{"DigestMissing",
             [](const std::string& t) {
               // Cuts from the comma before the digest and closes the object again, so the text
               // stays valid JSON and only the digest is missing.
               const size_t from = t.find(",\n    \"hashOfSaveData\"");
               return t.substr(0, from) + "\n}";
             },
             true},
        Edit{"DigestInCapitals",
             [](const std::string& t) {
               std::string out = t;
               // 19 is the length of the searched text, up to and including the quote that opens
               // the value, so from is the first digit of the digest.
               const size_t from = out.find("\"hashOfSaveData\": \"") + 19;
               // Covers the 64 hex digits. Only a to f change, so the value is the same number and
               // the comparison has to be case-sensitive to reject it.
               for (size_t i = from; i < from + 64; ++i)
                 out[i] = static_cast<char>(std::toupper(out[i]));
               return out;
             },
             true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoadTest, ASaveFileThatIsAFolderIsMovedAsideNotTrusted) {
  // A folder at the file's path exists but cannot be read as a save, so it must count as damage,
  // not as a first launch.
  fs::create_directory(File());
  engine::LogCapture log;
  EXPECT_EQ(Zenn_SaveLoad::LoadProgress(), SaveLoadResult::Reset);
  EXPECT_TRUE(log.Contains(kWarning));
  EXPECT_EQ(DamagedCopies().size(), 1u);
  // The folder has to be out of the way before the new file can take its name.
  EXPECT_TRUE(fs::is_regular_file(File()));
}

TEST_F(SaveLoadTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  SavePlayed();
  const std::string before = test::ReadFile(File());
  fs::create_directory(dir_ / "SavedGame.json.tmp");  // the temporary file cannot be opened
  // Differs from the saved 750, so a write that got through would change the file.
  SaveData::Instance().Coins = 1;
  engine::LogCapture log;
  EXPECT_FALSE(Zenn_SaveLoad::SaveProgress());
  // One failed save logs one error, not one for each step that could not go on.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_EQ(test::ReadFile(File()), before);
}

// A child process saves 100 times and is killed at a random moment; the
// file it leaves must be the old or a new one, whole and verified.
TEST_F(SaveLoadTest, AKillDuringSavesLeavesAWholeFile) {
  // Switched off before the fork, so each child inherits it and its up to 100 saves stay off the
  // terminal.
  engine::Log::SetStderrEnabled(false);
  // The seed repeats the delays, but where in a save the kill lands still depends on the machine.
  std::mt19937 random(2027);
  for (int round = 0; round < 12; ++round) {
    // Puts the coins back to 750 at the start of each round, so the old state is known whatever
    // the last child left.
    SavePlayed();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // SavePlayed blanked the instance, and the child got a copy of that memory, so it needs the
      // played game back. The parent's instance is not touched.
      SaveData::SetInstance(Played());
      for (int i = 0; i < 100; ++i) {
        // Values from 1000 to 1099 mark the child's saves and cannot be confused with the old 750.
        SaveData::Instance().Coins = 1000 + i;
        Zenn_SaveLoad::SaveProgress();
      }
      ::_exit(0);
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 60000)(random));
    ::kill(child, SIGKILL);
    // The child must be gone before the file is read, or it could still be writing. One that
    // finished early keeps its process id until this wait, so the signal cannot hit another
    // process.
    int status = 0;
    ::waitpid(child, &status, 0);
    engine::LogCapture log;
    SaveData::SetInstance(SaveData{});
    EXPECT_EQ(Zenn_SaveLoad::LoadProgress(), SaveLoadResult::Loaded) << "round " << round;
    const int coins = SaveData::Instance().Coins;
    // 750 means the kill came before the first save took effect; otherwise the value is that of
    // one of the child's saves.
    EXPECT_TRUE(coins == 750 || (coins >= 1000 && coins < 1100)) << coins;
    EXPECT_FALSE(log.Contains(kWarning)) << "round " << round;
  }
  engine::Log::SetStderrEnabled(true);
}

}  // namespace
