/*
 * Parses the JSON theme, keeps one shared instance of it and answers look-ups by name. The first
 * call that needs the shared theme loads the default file through Load, which hands the text to
 * Parse; replacing the theme later assigns into that same instance. The event system holds its own
 * focus highlight width and colour, so both paths copy them across. Look-ups fall back to a fixed
 * value and log each distinct message once.
 */
#include "engine/ui/ui_theme.h"

#include <cmath>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/render/rich_text.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Returns false so a check can record its reason and leave in one statement; a null `error` just
// drops the text.
bool Fail(std::string* error, std::string what) {
  if (error) *error = std::move(what);
  return false;
}

bool ReadSize(const Json& v, const std::string& where, float& out, std::string* error) {
  if (!v.is_number()) return Fail(error, where + " is not a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < 0.0) return Fail(error, where + " must be a finite number >= 0");
  out = static_cast<float>(d);
  return true;
}

// An absent section succeeds and leaves `out` as it was. The first bad entry stops the read and is
// named with its section, as in "spacing.padding is not a number".
bool ReadSizes(const Json& root, const char* key, std::map<std::string, float, std::less<>>& out,
               std::string* error) {
  if (!root.contains(key)) return true;
  const Json& section = root[key];
  if (!section.is_object()) return Fail(error, std::string(key) + " is not an object");
  for (const auto& [name, v] : section.items()) {
    float f = 0.0f;
    if (!ReadSize(v, std::string(key) + "." + name, f, error)) return false;
    out[name] = f;
  }
  return true;
}

std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}

// The whole message is the key, so a colour and a font size missing under the same name are each
// logged.
void ReportOnce(const std::string& what) {
  if (Reported().insert(what).second) Log::Warning(what);
}

UiTheme& CurrentTheme() {
  static UiTheme theme = [] {
    UiTheme t;
    std::string error;
    if (!UiTheme::Load(UiTheme::DefaultPath(), t, &error)) {
      Log::Error("UI theme not loaded: " + error);
      t = UiTheme{};
    }
    // Without a "focus" colour in the theme, the event system keeps the colour it already has.
    EventSystem::focusHighlightWidth = t.focusWidth;
    if (auto it = t.colors.find("focus"); it != t.colors.end())
      EventSystem::focusHighlightColor = it->second;
    return t;
  }();
  return theme;
}

}  // namespace

std::string UiTheme::DefaultPath() { return Resources::ContentDirectory() + "/ui/theme.json"; }

bool UiTheme::Load(const std::string& path, UiTheme& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, path + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  // "ui/theme.json" gives "ui"; a bare "theme.json" gives ".", so relative fonts still resolve.
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  std::string why;
  if (!Parse(ss.str(), folder, out, &why)) return Fail(error, path + ": " + why);
  return true;
}

bool UiTheme::Parse(std::string_view text, const std::string& folder, UiTheme& out,
                    std::string* error) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    return Fail(error, std::string("not JSON: ") + e.what());
  }
  if (!root.is_object()) return Fail(error, "the theme is not a JSON object");
  // Filled apart from `out` and moved there only at the end, so a refused theme leaves the
  // caller's untouched, and absent sections keep the member defaults.
  UiTheme t;
  if (root.contains("referenceResolution")) {
    const Json& r = root["referenceResolution"];
    if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number())
      return Fail(error, "referenceResolution must be [width, height]");
    t.referenceResolution = {r[0].get<float>(), r[1].get<float>()};
    // Written as !(x > 0) so that NaN is refused along with zero and negatives.
    if (!(t.referenceResolution.x > 0.0f) || !(t.referenceResolution.y > 0.0f) ||
        !std::isfinite(t.referenceResolution.x) || !std::isfinite(t.referenceResolution.y))
      return Fail(error, "referenceResolution must be positive");
  }
  if (root.contains("fonts")) {
    const Json& f = root["fonts"];
    if (!f.is_object()) return Fail(error, "fonts is not an object");
    for (const auto& [name, v] : f.items()) {
      // An empty path would otherwise resolve to the folder itself.
      if (!v.is_string() || v.get<std::string>().empty())
        return Fail(error, "fonts." + name + " is not a file path");
      std::string p = v.get<std::string>();
      if (p[0] != '/') p = folder + "/" + p;
      t.fonts[name] = p;
    }
  }
  if (root.contains("colors")) {
    const Json& c = root["colors"];
    if (!c.is_object()) return Fail(error, "colors is not an object");
    for (const auto& [name, v] : c.items()) {
      Color col;
      if (!v.is_string() || !ParseHtmlColor(v.get<std::string>(), col))
        return Fail(error, "colors." + name + " is not a colour (#RRGGBB, #RRGGBBAA or a name)");
      t.colors[name] = col;
    }
  }
  if (!ReadSizes(root, "fontSizes", t.fontSizes, error)) return false;
  if (!ReadSizes(root, "spacing", t.spacing, error)) return false;
  if (root.contains("focus")) {
    const Json& f = root["focus"];
    if (!f.is_object()) return Fail(error, "focus is not an object");
    if (f.contains("width") && !ReadSize(f["width"], "focus.width", t.focusWidth, error))
      return false;
  }
  out = std::move(t);
  return true;
}

const UiTheme& UiTheme::Current() { return CurrentTheme(); }

void UiTheme::SetCurrent(UiTheme theme) {
  // Fetching the instance first completes the default load, so its highlight settings cannot later
  // overwrite the ones set below.
  UiTheme& t = CurrentTheme();
  t = std::move(theme);
  EventSystem::focusHighlightWidth = t.focusWidth;
  if (auto it = t.colors.find("focus"); it != t.colors.end())
    EventSystem::focusHighlightColor = it->second;
}

Color UiTheme::color(std::string_view name) const {
  // The maps' std::less<> lets a string_view be looked up without building a std::string.
  if (auto it = colors.find(name); it != colors.end()) return it->second;
  ReportOnce("UI theme has no colour \"" + std::string(name) + "\"");
  return {1.0f, 0.0f, 1.0f, 1.0f};
}

float UiTheme::fontSize(std::string_view name) const {
  if (auto it = fontSizes.find(name); it != fontSizes.end()) return it->second;
  ReportOnce("UI theme has no font size \"" + std::string(name) + "\"");
  return 0.0f;
}

float UiTheme::space(std::string_view name) const {
  if (auto it = spacing.find(name); it != spacing.end()) return it->second;
  ReportOnce("UI theme has no spacing \"" + std::string(name) + "\"");
  return 0.0f;
}

// The cache is keyed by path and outlives theme changes: names sharing a file share one font, and
// a new theme reuses fonts already loaded.
FontPtr UiTheme::font(std::string_view name) const {
  static std::mutex mutex;
  static std::map<std::string, FontPtr> loaded;
  auto it = fonts.find(name);
  if (it == fonts.end()) {
    // Fonts are optional, so a theme with no "default" entry is normal and goes unreported.
    if (name != "default") ReportOnce("UI theme has no font \"" + std::string(name) + "\"");
    return Font::Default();
  }
  // Held through the load, so a second caller cannot see the slot while it is still null.
  std::lock_guard lock(mutex);
  // A failed load leaves its null in the slot, so later calls return null without retrying or
  // logging again.
  auto [slot, fresh] = loaded.try_emplace(it->second);
  if (fresh) {
    std::string error;
    slot->second = Font::Load(it->second, 0, &error);
    if (!slot->second) Log::Error("UI theme font not loaded: " + error);
  }
  return slot->second;
}

}  // namespace engine
