// Push messages from the inbox folder: only with consent, handled once,
// logged without acting on them and with control characters escaped.
#include "shell/services/push_notifications.h"

#include <gtest/gtest.h>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "shell/services/analytics_events.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/support/engine_test.h"

namespace {

namespace fs = std::filesystem;

// Feeds message files to the notification service through an inbox folder in a temporary directory
// and checks the log and the files left behind. Deliver writes a file, then either a frame or a
// direct PollInbox call handles it. Consent is given or withheld through AnalyticsEvents::Start,
// not through the notification service itself.
class PushTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::DataDirectory::SetOverride(dir_.path());
    // Static, and the last test turns it off, so it is set for each test to keep them independent
    // of their order.
    PushNotifications::logContents = true;
    fs::create_directory(dir_ / "inbox");
  }
  void Deliver(const std::string& name, const std::string& text) {
    test::WriteFile(dir_ / "inbox" / name, text);
  }
  test::TempDir dir_;
};

TEST_F(PushTest, WithoutConsentNothingIsRead) {
  Deliver("a.json", R"({"from": "x"})");
  AnalyticsEvents::Start(false);
  EXPECT_FALSE(PushNotifications::isReady);
  EXPECT_EQ(PushNotifications::PollInbox(), 0);
  EXPECT_TRUE(fs::exists(dir_ / "inbox" / "a.json"));
}

TEST_F(PushTest, AMessageIsLoggedOnceWithItsFieldsEscaped) {
  AnalyticsEvents::Start(true);
  PushNotifications::Init();  // a second subscription changes nothing
  Deliver("a.json",
          R"({"notification": {"title": "Race\nday", "body": "Win!", "channel_id": "races"},
                        "from": "garage", "link": "https://racer.example.org/x",
                        "data": {"track": "2", "note": "a\u001bb"}})");
  engine::LogCapture log;
  engine::FrameLoop::Frame(0.02f);  // the inbox's ticker
  // Exactly one: a second subscription that took effect could log the message twice.
  EXPECT_EQ(log.Count("Received a new message"), 1);
  for (const char* line :
       {"title: Race\\x0aday", "body: Win!", "android channel_id: races", "from: garage",
        "link: https://racer.example.org/x", "data:", "  track: 2", "  note: a\\x1bb"})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_FALSE(fs::exists(dir_ / "inbox" / "a.json"));
  EXPECT_EQ(PushNotifications::PollInbox(), 0) << "handled once";
}

TEST_F(PushTest, ABareMessageLogsOnlyWhatItHasAndABadFileIsSetAside) {
  AnalyticsEvents::Start(true);
  Deliver("a.json", R"({"from": "garage"})");
  Deliver("b.json", "not a message");
  engine::LogCapture log;
  // Two files wait but only the valid one is counted; the other is renamed with .bad added, which
  // takes it out of the .json files.
  EXPECT_EQ(PushNotifications::PollInbox(), 1);
  EXPECT_TRUE(log.Contains("Received a new message"));
  EXPECT_TRUE(log.Contains("from: garage"));
  EXPECT_FALSE(log.Contains("title: "));
  EXPECT_FALSE(log.Contains("data:"));
  EXPECT_TRUE(fs::exists(dir_ / "inbox" / "b.json.bad"));

  PushNotifications::logContents = false;  // release builds
  log.Clear();
  Deliver("c.json", R"({"notification": {"title": "secret"}})");
  EXPECT_EQ(PushNotifications::PollInbox(), 1);
  // The arrival is still logged with contents switched off; only the fields are held back.
  EXPECT_TRUE(log.Contains("Received a new message"));
  EXPECT_FALSE(log.Contains("secret"));
}

}  // namespace
