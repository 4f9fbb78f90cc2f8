#pragma once
// Push messages, delivered from the folder "inbox" in the data directory:
// each "*.json" file there is one message
//   {"notification": {"title", "body", "channel_id"}, "from", "link",
//    "data": {"key": "value", ...}}
// read (at most 64 KiB), handled and removed; a file that does not read is
// renamed "<name>.bad". Only with consent: Init() is called by the
// analytics start-up when the player said yes, and subscribes once.
// A message is logged, never acted on: "Received a new message", then its
// fields ("title: ", "body: ", "android channel_id: ", "from: ", "link: ",
// "data:" and "  key: value") only when `logContents` (debug builds), with
// control characters escaped. The registration token is never logged.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct PushMessage {
  bool hasNotification = false;
  std::string title, body, channelId;
  std::string from, link;
  std::vector<std::pair<std::string, std::string>> data;
};

class PushNotifications {
 public:
  static inline bool isReady = false;
#ifdef NDEBUG
  static inline bool logContents = false;
#else
  static inline bool logContents = true;
#endif

  // Subscribes to the inbox (once) and sets isReady.
  static void Init();
  static void Reset();
  // Reads and handles every message waiting in the inbox (the inbox's
  // ticker calls it once a second); the number handled. Nothing before Init.
  static int PollInbox();
  static std::filesystem::path InboxPath();

  static void OnTokenReceived(const std::string& token);
  static void OnMessageReceived(const PushMessage& message);
  static void DebugLog(const std::string& text);
  // A message from a file's text; false when it is not a message object.
  static bool Parse(const std::string& text, PushMessage& out);
};

// Registers the reset of the readiness with the engine context (push_notifications.cpp);
// called from this header so that every program using them registers it.
bool RegisterPushNotificationsReset();
[[maybe_unused]] inline const bool kPushNotificationsResetRegistered =
    RegisterPushNotificationsReset();
