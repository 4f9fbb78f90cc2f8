/*
 * Feeds messages dropped as files into the log. Init raises isReady and puts a polling component
 * on an object in the persistent scene, so polling outlives scene loads. Each poll gathers the
 * waiting files, parses them one by one and hands the good ones to OnMessageReceived. Reset undoes
 * both the flag and the object, after which Init can start again.
 */
#include "shell/services/push_notifications.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/app/data_directory.h"
#include "engine/app/url_policy.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

// An engine context that starts or ends stops reading the inbox until the
// game is ready again.
bool RegisterPushNotificationsReset() {
  return engine::EngineContext::RegisterService(&PushNotifications::isReady,
                                                &PushNotifications::Reset);
}

namespace fs = std::filesystem;

namespace {

// The limit is inclusive: a file of 65536 bytes is read, one of 65537 is set aside as bad.
constexpr std::uintmax_t kMaxMessageBytes = 64u << 10;

// Polls the inbox once a second of real time, for the whole process.
class PushInbox final : public engine::Behaviour {
  ENGINE_COMPONENT(PushInbox)
 public:
  void Update() override {
    // The wait starts at 0, so the first Update polls. Overshoot is dropped, not carried over:
    // with 0.4 s frames the next poll comes after 1.2 s.
    wait_ -= engine::Time::unscaledDeltaTime;
    if (wait_ > 0.0f) return;
    wait_ = 1.0f;
    PushNotifications::PollInbox();
  }

 private:
  float wait_ = 0.0f;
};

engine::Ref<engine::GameObject>& Ticker() {
  static engine::Ref<engine::GameObject> ticker;
  return ticker;
}

std::string Clean(const std::string& text) { return engine::PrintableForLog(text, 500); }

// The type check matters because get<std::string>() throws on a number or null; such a field reads
// as empty, like an absent one.
std::string Field(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

fs::path PushNotifications::InboxPath() { return engine::DataDirectory::Path() / "inbox"; }

void PushNotifications::Init() {
  if (isReady) return;  // subscribed once, or every message is handled twice
  isReady = true;
  if (!Ticker().Get()) {
    engine::GameObject* go = engine::SceneManager::PersistentScene().CreateGameObject("Push Inbox");
    go->AddComponent<PushInbox>();
    Ticker() = engine::Ref<engine::GameObject>(go);
  }
  OnTokenReceived("local-inbox");
}

void PushNotifications::Reset() {
  isReady = false;
  if (engine::GameObject* go = Ticker().Get()) engine::Destroy(go);
  // Cleared here so that a later Init makes a new ticker, whether or not the old object is gone by
  // then.
  Ticker() = {};
}

// Parsing with exceptions off turns bad JSON into a discarded value, which fails the object test;
// out is then left untouched. An empty object still counts as a message, and data values that are
// not strings are skipped.
bool PushNotifications::Parse(const std::string& text, PushMessage& out) {
  const auto root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object()) return false;
  out = PushMessage{};
  if (auto n = root.find("notification"); n != root.end() && n->is_object()) {
    out.hasNotification = true;
    out.title = Field(*n, "title");
    out.body = Field(*n, "body");
    out.channelId = Field(*n, "channel_id");
  }
  out.from = Field(root, "from");
  out.link = Field(root, "link");
  if (auto d = root.find("data"); d != root.end() && d->is_object())
    for (auto& [key, value] : d->items())
      if (value.is_string()) out.data.emplace_back(key, value.get<std::string>());
  return true;
}

int PushNotifications::PollInbox() {
  if (!isReady) return 0;
  std::error_code ec;
  const fs::path inbox = InboxPath();
  // With an error_code a missing folder gives false instead of throwing, so no inbox simply means
  // no messages.
  if (!fs::is_directory(inbox, ec)) return 0;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(inbox, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
      files.push_back(entry.path());
  // Directory order is unspecified, so sorting fixes the order of handling. It goes by text:
  // "10.json" comes before "2.json".
  std::sort(files.begin(), files.end());
  int handled = 0;
  for (const fs::path& file : files) {
    PushMessage message;
    std::string text;
    // On failure file_size returns the largest value, so an unreadable size fails this test too
    // and the text stays empty.
    if (fs::file_size(file, ec) <= kMaxMessageBytes) {
      std::ifstream in(file, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (text.empty() || !Parse(text, message)) {
      engine::Log::Warning("A push message file does not read: " + Clean(file.filename().string()));
      fs::path bad = file;
      // "a.json" becomes "a.json.bad", whose extension is ".bad", so later polls pass it by.
      bad += ".bad";
      fs::rename(file, bad, ec);
      continue;
    }
    // Removed before handling, since a file left here would be read again at the next poll.
    fs::remove(file, ec);
    OnMessageReceived(message);
    ++handled;
  }
  return handled;
}

void PushNotifications::OnTokenReceived(const std::string&) {
  engine::Log::Info("Received Registration Token");
}

void PushNotifications::OnMessageReceived(const PushMessage& m) {
  DebugLog("Received a new message");
  if (!logContents) return;
  // Title and body are logged even when empty, unlike the fields below.
  if (m.hasNotification) {
    DebugLog("title: " + Clean(m.title));
    DebugLog("body: " + Clean(m.body));
    if (!m.channelId.empty()) DebugLog("android channel_id: " + Clean(m.channelId));
  }
  if (!m.from.empty()) DebugLog("from: " + Clean(m.from));
  if (!m.link.empty()) DebugLog("link: " + Clean(m.link));
  if (!m.data.empty()) {
    DebugLog("data:");
    for (const auto& [key, value] : m.data) DebugLog("  " + Clean(key) + ": " + Clean(value));
  }
}

void PushNotifications::DebugLog(const std::string& text) { engine::Log::Info(text); }
