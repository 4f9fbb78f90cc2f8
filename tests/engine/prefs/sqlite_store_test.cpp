// The preference file: what survives reopening, a crash and a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <thread>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/support/engine_test.h"

namespace {

using engine::PlayerPrefs;
using engine::PrefsOpenResult;

// prefix followed by n in decimal.
std::string Numbered(const char* prefix, int n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

class PrefsFileTest : public EngineTest {
 protected:
  // The first number is the wait for a lock, which the lock test below raises to 5000. Kept at 50,
  // it lets a write that meets a held lock give up soon.
  PrefsOpenResult Open() { return PlayerPrefs::OpenFile(file_, {50, 1}); }
  void Reopen() {
    // ASSERT_EQ returns only from Reopen, not from the test that called it; the failure is still
    // recorded.
    PlayerPrefs::UseMemory();
    ASSERT_EQ(Open().outcome, PrefsOpenResult::Outcome::Opened);
  }

  test::TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in declaration
  // order.
  std::filesystem::path file_ = dir_ / "prefs.db";
};

TEST_F(PrefsFileTest, HostileAndUnicodeTextsRoundTrip) {
  const std::string texts[] = {
      "it's \"quoted\"",
      "'; DROP TABLE prefs; --",
      "\"); DELETE FROM prefs WHERE (\"1\"=\"1",
      "冲!",
      "你解锁了 Formula Car 2",
      "مرحبا",
      "🏎️ Ünïcødé",
      "line one\nline two\ttab",
      std::string("nul\0inside", 10),
      std::string(100000, 'x'),
  };
  ASSERT_EQ(Open().outcome, PrefsOpenResult::Outcome::Opened);
  for (const std::string& text : texts) {
    // Each text is used as part of a key and as a value here, then as a whole key on the next
    // line, so quoting and length are tried on both sides. The failure message is cut to 40 bytes
    // because one text has 100000.
    ASSERT_TRUE(PlayerPrefs::SetString("BodyColor" + text, text)) << text.substr(0, 40);
    ASSERT_TRUE(PlayerPrefs::SetString(text, "value of " + text));
  }
  Reopen();
  for (const std::string& text : texts) {
    EXPECT_EQ(PlayerPrefs::GetString("BodyColor" + text), text) << text.substr(0, 40);
    EXPECT_EQ(PlayerPrefs::GetString(text), "value of " + text) << text.substr(0, 40);
  }
  // The table is still there and holds exactly what was written.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  // Ten texts with two keys each give 20 rows. More or fewer would mean that a text ran as SQL or
  // that two keys were merged.
  EXPECT_EQ(sqlite3_column_int(count, 0), 2 * static_cast<int>(std::size(texts)));
  sqlite3_finalize(count);
  sqlite3_close(db);
}

TEST_F(PrefsFileTest, NumbersRoundTripExactly) {
  const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
  const float floats[] = {0.1f,     -0.0f,        83.456f,  FLT_MAX,
                          -FLT_MIN, FLT_TRUE_MIN, INFINITY, -INFINITY};
  ASSERT_EQ(Open().outcome, PrefsOpenResult::Outcome::Opened);
  for (int i : ints) ASSERT_TRUE(PlayerPrefs::SetInt(Numbered("i", i), i));
  for (std::size_t n = 0; n < std::size(floats); ++n) {
    ASSERT_TRUE(PlayerPrefs::SetFloat(Numbered("f", static_cast<int>(n)), floats[n]));
  }
  Reopen();
  for (int i : ints) EXPECT_EQ(PlayerPrefs::GetInt(Numbered("i", i)), i);
  for (std::size_t n = 0; n < std::size(floats); ++n) {
    const float read = PlayerPrefs::GetFloat(Numbered("f", static_cast<int>(n)), 12345.0f);
    EXPECT_EQ(read, floats[n]) << n;
    EXPECT_EQ(std::signbit(read), std::signbit(floats[n])) << n;
  }
}

TEST_F(PrefsFileTest, OpensPrefsDbInTheDataDirectory) {
  engine::DataDirectory::SetOverride(dir_ / "data");
  const PrefsOpenResult result = PlayerPrefs::OpenDefaultFile();
  // The override is global, so it is cleared before the first check; an ASSERT that returned early
  // would otherwise leave it set for later tests.
  engine::DataDirectory::SetOverride({});
  EXPECT_EQ(result.outcome, PrefsOpenResult::Outcome::Opened);
  EXPECT_EQ(result.path, dir_ / "data" / "prefs.db");
  ASSERT_TRUE(PlayerPrefs::SetInt("Currency", 10));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "data" / "prefs.db"));
}

// A child process writes keys as fast as it can and reports each write that
// returned; it is killed mid-burst. Every reported write must be in the file.
TEST_F(PrefsFileTest, WritesThatReturnedSurviveSigkill) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    engine::Log::SetStderrEnabled(false);
    if (!PlayerPrefs::OpenFile(file_).usesFile()) ::_exit(2);
    for (int i = 0;; ++i) {
      if (!PlayerPrefs::SetInt(Numbered("BestLap", i), i * 7)) ::_exit(3);
      if (!PlayerPrefs::SetString(Numbered("Name", i), Numbered("racer ", i))) ::_exit(3);
      if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(4);
    }
  }
  ::close(pipeFds[1]);
  int lastReported = -1;
  int reported = 0;
  while (lastReported < 150 && ::read(pipeFds[0], &reported, sizeof reported) == sizeof reported) {
    lastReported = reported;
  }
  ::kill(child, SIGKILL);
  while (::read(pipeFds[0], &reported, sizeof reported) == sizeof reported) lastReported = reported;
  ::close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  ASSERT_GE(lastReported, 150);

  ASSERT_EQ(Open().outcome, PrefsOpenResult::Outcome::Opened);
  for (int i = 0; i <= lastReported; ++i) {
    ASSERT_EQ(PlayerPrefs::GetInt(Numbered("BestLap", i), -1), i * 7) << "write " << i << " lost";
    ASSERT_EQ(PlayerPrefs::GetString(Numbered("Name", i)), Numbered("racer ", i))
        << "write " << i << " lost";
  }
}

// Ways a prefs.db can be unusable.
void WriteGarbage(const std::filesystem::path& file) {
  test::WriteFile(file,
                  "this is not a database, just some bytes\x01\x02\x03" + std::string(5000, 'z'));
}

void DamagePages(const std::filesystem::path& file) {
  {
    PlayerPrefs::OpenFile(file);
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetString(Numbered("k", i), std::string(200, 'v'));
    PlayerPrefs::UseMemory();  // closes the file and folds the WAL back in
  }
  std::string bytes = test::ReadFile(file);
  ASSERT_GT(bytes.size(), 20000u);
  // Keep the 100-byte header, so sqlite takes it for a database; smash pages.
  for (std::size_t i = 4096; i < bytes.size(); i += 4096)
    bytes.replace(i, 64, std::string(64, '\xA5'));
  test::WriteFile(file, bytes);
}

void WriteForeignDatabase(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE prefs(name TEXT, score INTEGER); INSERT INTO prefs VALUES('a', 1);",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void MakeDirectory(const std::filesystem::path& file) {
  std::filesystem::create_directory(file);
  // The file inside lets the test see that the folder was moved with its contents, not emptied or
  // recreated.
  test::WriteFile(file / "inside.txt", "kept");
}

struct DamageCase {
  const char* name;
  void (*make)(const std::filesystem::path&);
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in DamageCase's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class DamagedPrefsFileTest : public PrefsFileTest,
                             public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedPrefsFileTest, IsMovedAsideKeptAndReplacedByAFreshStore) {
  GetParam().make(file_);
  // Taken before Open, which moves whatever is at file_ out of the way.
  const bool wasDirectory = std::filesystem::is_directory(file_);
  const std::string original = wasDirectory ? "" : test::ReadFile(file_);

  engine::LogCapture log;
  const PrefsOpenResult result = Open();
  ASSERT_EQ(result.outcome, PrefsOpenResult::Outcome::Recovered) << result.message;
  EXPECT_EQ(result.movedAside, dir_ / "prefs.db.corrupt-1");
  if (wasDirectory) {
    EXPECT_EQ(test::ReadFile(result.movedAside / "inside.txt"), "kept");
  } else {
    // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of raw bytes.
    EXPECT_TRUE(test::ReadFile(result.movedAside) == original) << "the moved file was changed";
  }
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(file_.string() + " is damaged or unreadable"));
  EXPECT_TRUE(log.Contains("prefs.db.corrupt-1"));

  // The fresh store works and lasts.
  ASSERT_TRUE(PlayerPrefs::SetInt("Currency", 42));
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 42);

  // A second damaged file never replaces the first one kept.
  PlayerPrefs::UseMemory();
  WriteGarbage(file_);
  // The number goes up because corrupt-1 is taken, whatever kind of damage made it.
  EXPECT_EQ(Open().movedAside, dir_ / "prefs.db.corrupt-2");
  if (!wasDirectory) {
    EXPECT_TRUE(test::ReadFile(dir_ / "prefs.db.corrupt-1") == original);
  }
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedPrefsFileTest,
                         ::testing::Values(DamageCase{"Garbage", WriteGarbage},
                                           DamageCase{"DamagedPages", DamagePages},
                                           DamageCase{"ForeignDatabase", WriteForeignDatabase},
                                           DamageCase{"Directory", MakeDirectory}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, AFolderThatCannotHoldTheFileFallsBackToMemory) {
  engine::LogCapture log;
  const PrefsOpenResult result = PlayerPrefs::OpenFile(dir_ / "missing" / "prefs.db");
  EXPECT_EQ(result.outcome, PrefsOpenResult::Outcome::InMemory);
  EXPECT_TRUE(log.Contains("missing/prefs.db"));
  // The fallback store still accepts writes, so a caller that ignores the outcome can go on for
  // this run.
  EXPECT_TRUE(PlayerPrefs::SetInt("Currency", 5));
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 5);
  // Opening must not create the missing parent folder.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

// Another process holding the write lock: the write waits and retries, and
// reports failure (keeping the old value) only when the lock outlasts that.
TEST_F(PrefsFileTest, ALockedDatabaseIsRetriedThenReportedAsFailure) {
  ASSERT_EQ(Open().outcome, PrefsOpenResult::Outcome::Opened);
  ASSERT_TRUE(PlayerPrefs::SetInt("Currency", 1));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without needing a write first.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    engine::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::SetInt("Currency", 2));
    // The failed write must not reach the cached value either, or the game would see a 2 that is
    // not in the file.
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1);
    EXPECT_TRUE(log.Contains("Could not save preference \"Currency\""));
  }

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

  // Released while the write is waiting: it goes through. (A long wait, so a
  // busy machine cannot make this flaky.)
  ASSERT_EQ(PlayerPrefs::OpenFile(file_, {5000, 1}).outcome, PrefsOpenResult::Outcome::Opened);
  // Locked only after the store has been opened again, so the lock meets the SetInt and not the
  // opening.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_TRUE(PlayerPrefs::SetInt("Currency", 3));
  // Must come before sqlite3_close, because the thread still uses the connection, and a
  // std::thread destroyed unjoined ends the program.
  release.join();
  sqlite3_close(other);
  Reopen();
  // Read after reopening, so the 3 is known to be in the file and not just in memory.
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 3);
}

}  // namespace

namespace {

// A readable store file the game may not write is read as it is: the
// player's values are there, every change is refused, and the file is
// neither moved aside nor changed. Root writes whatever the mode says, so
// as root the check runs in a child that has given up root.
TEST_F(PrefsFileTest, AReadOnlyStoreIsReadNotMovedAside) {
  ASSERT_EQ(Open().outcome, PrefsOpenResult::Outcome::Opened);
  ASSERT_TRUE(PlayerPrefs::SetInt("Currency", 12345));
  ASSERT_TRUE(PlayerPrefs::SetString("UnlockedVehicles", "Formula Car 3"));
  PlayerPrefs::UseMemory();  // closes the file and folds the WAL back in
  const std::string before = test::ReadFile(file_);
  std::filesystem::permissions(file_, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::Log::SetStderrEnabled(false);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    const PrefsOpenResult result = PlayerPrefs::OpenFile(file_, {50, 1});
    if (result.outcome != PrefsOpenResult::Outcome::OpenedReadOnly) ::_exit(11);
    if (PlayerPrefs::GetInt("Currency") != 12345) ::_exit(12);
    if (PlayerPrefs::GetString("UnlockedVehicles") != "Formula Car 3") ::_exit(13);
    if (PlayerPrefs::SetInt("Currency", 0)) ::_exit(14);
    if (PlayerPrefs::GetInt("Currency") != 12345) ::_exit(15);
    PlayerPrefs::UseMemory();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no unprivileged user, 11 not opened read-only, 12-13 "
                                       "values lost, 14-15 a change was taken";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.db.corrupt-1"));
  EXPECT_TRUE(test::ReadFile(file_) == before) << "the read-only file was changed";
}

// A store file deleted while the game runs: said once, made again with
// everything the game holds, so the next writes are not lost.
TEST_F(PrefsFileTest, AStoreDeletedWhileRunningIsMadeAgainWithEveryValue) {
  ASSERT_EQ(Open().outcome, PrefsOpenResult::Outcome::Opened);
  ASSERT_TRUE(PlayerPrefs::SetInt("Currency", 500));
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);

  engine::LogCapture log;
  ASSERT_TRUE(PlayerPrefs::SetInt("Laps", 4));
  ASSERT_TRUE(PlayerPrefs::SetString("PlayerName", "Lin"));
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("was deleted while the game ran"));
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 500);
  EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 4);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Lin");
}

// Text that is not UTF-8 enters the game with its bad bytes replaced, from
// the store file and from a caller alike.
TEST_F(PrefsFileTest, TextThatIsNotUtf8IsReplacedAsItEnters) {
  {
    auto opened = engine::SqlitePreferenceStore::Open(file_);
    ASSERT_TRUE(opened.store) << opened.message;
    ASSERT_TRUE(opened.store->Put("PlayerName", std::string("\xFF\xFE"
                                                            "A\xC3")));
  }
  engine::LogCapture log;
  ASSERT_EQ(Open().outcome, PrefsOpenResult::Outcome::Opened);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"),
            "\xEF\xBF\xBD\xEF\xBF\xBD"
            "A\xEF\xBF\xBD");
  EXPECT_TRUE(log.Contains("\"PlayerName\" held text that is not UTF-8"));
  ASSERT_TRUE(PlayerPrefs::SetString("Title", std::string("\xC0\xAF"
                                                          "ok")));  // overlong '/'
  EXPECT_EQ(PlayerPrefs::GetString("Title"),
            "\xEF\xBF\xBD\xEF\xBF\xBD"
            "ok");
  // Valid text, Chinese included, is kept byte for byte.
  ASSERT_TRUE(PlayerPrefs::SetString("PlayerName", "你好 racer"));
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "你好 racer");
}

}  // namespace
