// Where the player's files live, and which file names may be used there.
#include "engine/app/data_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "engine/core/log.h"
#include "tests/engine/prefs/temp_dir.h"

namespace {

using engine::DataDirectory;

// Sets or clears an environment variable for one test.
class ScopedEnv {
 public:
  // The old value is copied into a string because setenv may invalidate the pointer getenv
  // returned. nullopt removes the variable, while "" sets it to an empty value; the tests need
  // both. Only the name's pointer is kept, so the name must outlive this object.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // An empty old_ means the variable did not exist before, so it is removed again and not left
  // behind as an empty one.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly over a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DataDirectoryTest : public ::testing::Test {
 protected:
  // The override belongs to the whole process and would carry over into later tests. This runs
  // before dir_ is destroyed.
  void TearDown() override { DataDirectory::SetOverride({}); }
  test::TempDir dir_;
};

TEST_F(DataDirectoryTest, FollowsXdgDataHomeOrTheHomeFolder) {
  const std::string home = (dir_ / "home").string();
  const std::string xdg = (dir_ / "xdg").string();
  // An unset, an empty and a relative value all lead to the same folder under HOME, so the later
  // two cases also check that a folder that already exists is accepted.
  struct Case {
    std::optional<std::string> xdgDataHome;
    std::string expected;
  } cases[] = {
      {xdg, xdg + "/racer/"},
      {std::nullopt, home + "/.local/share/racer/"},
      {"", home + "/.local/share/racer/"},
      {"relative/data", home + "/.local/share/racer/"},  // relative values are ignored
  };
  ScopedEnv homeEnv("HOME", home);
  for (const Case& c : cases) {
    // Destroyed at the end of each pass, so every case starts from the variable's original state.
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
    const std::filesystem::path path = DataDirectory::Path();
    EXPECT_EQ(path.string(), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(path)) << c.expected;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode. 0700 leaves the folder to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << c.expected;
  }
}

TEST_F(DataDirectoryTest, TheOverrideWinsAndCanBeCleared) {
  ScopedEnv xdgEnv("XDG_DATA_HOME", (dir_ / "xdg").string());
  DataDirectory::SetOverride(dir_ / "flag" / "dir");
  // The trailing / "" adds a final separator. Paths compare element by element, so the result
  // would differ from one without it.
  EXPECT_EQ(DataDirectory::Path(), dir_ / "flag" / "dir" / "");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "flag" / "dir"));
  EXPECT_EQ(DataDirectory::Resolve("SavedGame.json"), dir_ / "flag" / "dir" / "SavedGame.json");

  DataDirectory::SetOverride({});
  EXPECT_EQ(DataDirectory::Path(), dir_ / "xdg" / "racer" / "");
}

TEST_F(DataDirectoryTest, ARelativeOverrideIsFixedWhenSet) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  DataDirectory::SetOverride("saves/../data");
  // The working directory is back to its old value before Path() is called, so a path resolved
  // that late would land outside dir_. The "saves/.." part is also folded away, though no such
  // folder exists.
  std::filesystem::current_path(before);
  EXPECT_EQ(DataDirectory::Path(), dir_ / "data" / "");
}

TEST_F(DataDirectoryTest, ResolveRefusesNamesThatLeaveTheFolder) {
  DataDirectory::SetOverride(dir_.path());
  // A backslash is refused although Linux allows it in names, and so is a double dot inside a
  // name. The 13 characters of the last entry include a NUL after the first 8; a C file call would
  // stop there and open prefs.db.
  const std::string refused[] = {
      "",           ".",
      "..",         "../prefs.db",
      "a/b",        "/etc/passwd",
      "sub\\file",  "..\\up",
      "save..json", std::string("prefs.db\0.txt", 13),
  };
  for (const std::string& name : refused) {
    engine::LogCapture log;
    EXPECT_EQ(DataDirectory::Resolve(name), std::nullopt) << name;
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1) << name;
  }
  for (const char* name :
       {"prefs.db", "SavedGame.json", "analytics.jsonl", ".hidden", "名字.txt"}) {
    EXPECT_EQ(DataDirectory::Resolve(name), dir_ / name) << name;
  }
}

}  // namespace
