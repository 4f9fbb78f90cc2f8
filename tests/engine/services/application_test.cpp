// Opening web pages: which URLs reach the system opener, and how it is started.
#include "engine/app/application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/app/process_spawner.h"
#include "engine/core/log.h"
#include "tests/engine/prefs/temp_dir.h"

namespace {

using engine::Application;

// Checks the way from Application::OpenURL to a started program. This fixture swaps the
// process-wide opener for one that records each URL and returns openerResult_, so the tests see
// which URLs pass the filter and no browser starts. The recorder captures the fixture, so TearDown
// has to remove it before the fixture goes away. The later tests use the real opener in headless
// mode, and SpawnDetached directly with real programs.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return openerResult_;
    });
  }
  void TearDown() override { Application::SetUrlOpener({}); }

  std::vector<std::string> opened_;
  bool openerResult_ = true;
};

TEST_F(OpenUrlTest, OpensHttpAndHttpsUrls) {
  // Besides plain addresses these cover an upper-case scheme, a user name with a port, an IPv6
  // host in brackets and percent-encoded bytes. They must reach the opener exactly as written,
  // with no change of case.
  const char* allowed[] = {
      "https://example.com",
      "http://racer.org/privacy?lang=zh&v=2#terms",
      "HTTPS://EXAMPLE.COM/Store",
      "https://user@store.example.com:8443/apps/details?id=org.racer.game",
      "https://[::1]:8080/",
      "https://example.com/%E5%86%B2",
  };
  engine::LogCapture log;
  for (const char* url : allowed) EXPECT_TRUE(Application::OpenURL(url)) << url;
  EXPECT_EQ(opened_, std::vector<std::string>(std::begin(allowed), std::end(allowed)));
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0);
}

TEST_F(OpenUrlTest, RefusesEverythingElseWithAWarning) {
  // Covers other schemes, blanks and control characters, quotes and angle brackets, raw non-ASCII
  // hosts, missing hosts and an overlong address. The count of 21 keeps the NUL after the 20
  // characters before it; built from the bare literal, the string would end there and be an
  // acceptable URL.
  const std::string refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "JavaScript://example.com/%0aalert(1)",
      "market://details?id=org.racer.game",
      "ftp://example.com/file",
      "https://example.com/a b",
      " https://example.com",
      "https://example.com/\nSet-Cookie: x",
      "https://example.com/\t",
      std::string("https://example.com/\0x", 21),
      "https://example.com/\x7f",
      "https://example.com/\"onmouseover",
      "https://example.com/<script>",
      "https://例子.测试/",
      "http://",
      "https://:443/",
      "https://user@/",
      "https:/example.com",
      "//example.com",
      "example.com",
      "",
      "https://example.com/" + std::string(3000, 'a'),
  };
  for (const std::string& url : refused) {
    // A new capture for each URL, so the single warning counted belongs to this one.
    engine::LogCapture log;
    EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1) << url;
    // The warning line itself carries no raw control character.
    for (const engine::LogLine& line : log.lines()) {
      // The cast matters where char is signed: UTF-8 bytes of 0x80 and up would be negative and
      // fail the comparison.
      for (char c : line.text) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << url;
    }
  }
  EXPECT_TRUE(opened_.empty());
}

TEST_F(OpenUrlTest, ReportsAnOpenerThatFailed) {
  openerResult_ = false;
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  // The opener was asked once: its false result is passed on without a second try.
  EXPECT_EQ(opened_.size(), 1u);
}

TEST(SystemOpener, HeadlessRunsStartNoBrowser) {
  ::setenv("RACER_HEADLESS", "1", 1);  // as the test runner sets it
  // An empty function brings the system opener back. In a headless run it only logs the address
  // and still reports success.
  Application::SetUrlOpener({});
  engine::LogCapture log;
  EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
  EXPECT_TRUE(log.Contains("Headless run: not starting a browser for https://example.com/privacy"));
}

// The spawner hands each argument to the program as it is: shell syntax in an
// argument stays text.
TEST(SpawnDetached, PassesArgumentsWithoutAShell) {
  test::TempDir dir;
  // Holds command substitution, separators, a pipe, quotes and a wildcard, but no slash, so it is
  // one valid file name. A file of exactly this name appears only if the argument arrives
  // unchanged.
  const std::string name = "$(echo injected);touch pwned|x&y`id` 'q' \"d\" *";
  const std::filesystem::path target = dir / name;
  std::string error;
  ASSERT_TRUE(engine::SpawnDetached({"touch", target.string()}, error)) << error;
  // SpawnDetached does not wait for the program to finish, so the file is polled for, up to 500 ×
  // 10 ms = 5 s.
  for (int i = 0; i < 500 && !std::filesystem::exists(target); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(SpawnDetached, ReportsAMissingProgram) {
  std::string error;
  // A program that cannot be found has to be reported by the call itself, and so does an empty
  // argument list.
  EXPECT_FALSE(engine::SpawnDetached({"racer-no-such-program-here", "https://example.com"}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(engine::SpawnDetached({}, error));
}

}  // namespace
