/*
 * Reads service identifiers and links from JSON into a plain struct. Shipped loads the content
 * file and passes its text to FromJson, which picks out one string per group and key.
 */
#include "shell/services/services_config.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace {
// Both levels are checked, so {"ads": {"appId": 5}} gives an empty string instead of the exception
// get would throw.
std::string Text(const nlohmann::json& root, const char* group, const char* key) {
  auto g = root.find(group);
  if (g == root.end() || !g->is_object()) return {};
  auto v = g->find(key);
  return v != g->end() && v->is_string() ? v->get<std::string>() : std::string();
}
}  // namespace

ServicesConfig ServicesConfig::FromJson(const std::string& text) {
  ServicesConfig config;
  const auto root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object()) {
    engine::Log::Error("shell/services.json is not a JSON object");
    return config;
  }
  config.privacyPolicyLink = Text(root, "consent", "privacyPolicyLink");
  config.termConditionsLink = Text(root, "consent", "termConditionsLink");
  config.adsAppId = Text(root, "ads", "appId");
  config.pushSenderId = Text(root, "push", "senderId");
  return config;
}

const ServicesConfig& ServicesConfig::Shipped() {
  // The static runs the lambda on the first call only, so a failed read is also kept, and logged
  // once.
  static const ServicesConfig config = [] {
    auto text = engine::Resources::ReadContentFile("shell/services.json");
    if (!text) {
      engine::Log::Error("content/shell/services.json is missing");
      return ServicesConfig{};
    }
    return FromJson(*text);
  }();
  return config;
}
