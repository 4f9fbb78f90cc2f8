/*
 * Turns raw stored preferences into values the game can use, replacing missing or unusable ones
 * with defaults. The getters read the store on each call and keep no copy, so a change shows at
 * the next read. Only ApplyGraphicLevel() acts on anything, passing the level to the renderer.
 */
#include "menu/settings_store.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/prefs/player_prefs.h"
#include "engine/render/graphics_quality.h"

namespace settings_store {

using engine::PlayerPrefs;

float MasterVolume() {
  const float v = PlayerPrefs::GetFloat("MasterVolume", 1.0f);
  // The finite test comes first because clamp would let NaN through; 1.7 becomes 1.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

namespace {
// Stands for "nothing stored", leaving 0 and ordinary negative numbers to count as stored levels
// and be clamped.
constexpr int kNoLevel = std::numeric_limits<int>::min();
}  // namespace

int GraphicLevel() {
  // Absent, or stored as another type: the current level stays.
  const int stored = PlayerPrefs::GetInt("GraphicLevel", kNoLevel);
  if (stored == kNoLevel) return engine::GraphicsQuality::GetQualityLevel();
  return engine::GraphicsQuality::Clamp(stored);
}

std::string SteeringMode() {
  const std::string stored = PlayerPrefs::GetString("MobileControlType");
  for (const char* mode : kSteeringModes)
    if (stored == mode) return stored;
  return "";
}

bool AutoAcceleration() { return PlayerPrefs::GetString("AutoAcceleration") == "True"; }

bool LeftHanded() { return PlayerPrefs::GetInt("LEFT_HANDED", 0) >= 1; }

EnvironmentEnum Environment() {
  return PlayerPrefs::GetString("ENVIRONMENT") == "Night" ? EnvironmentEnum::NIGHT
                                                          : EnvironmentEnum::DAY;
}

void ApplyGraphicLevel() {
  if (PlayerPrefs::GetInt("GraphicLevel", kNoLevel) != kNoLevel)
    engine::GraphicsQuality::SetQualityLevel(GraphicLevel());
}

}  // namespace settings_store
