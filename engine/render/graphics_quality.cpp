#include "engine/render/graphics_quality.h"

#include <algorithm>

#include "engine/core/engine_context.h"

namespace engine {
namespace {

struct State {
  int level = GraphicsQuality::kDefaultLevel;
  int platformDefault = GraphicsQuality::kDefaultLevel;
  bool chosen = false;    // a level was set (not the platform's default)
  int antiAliasing = -1;  // -1: the current level's
};

State& S() {
  static State s;
  return s;
}

// Each engine context starts from the built-in default level.
const bool gRegistered = [] {
  EngineContext::RegisterService(&gRegistered, [] { S() = State{}; });
  return true;
}();

}  // namespace

const std::vector<QualityLevel>& GraphicsQuality::levels() {
  // The low levels trade resolution, effects and distance for speed on a
  // weak card (or the processor); the high ones add smooth edges and the
  // sun's shadows. Medium draws straight into the window (full size, no
  // multisamples), so it costs what the renderer cost before the levels.
  static const std::vector<QualityLevel> kLevels = {
      {"Low", 0.6f, 0, 0.3f, false, 300.0f, false, 512, 40.0f},
      {"Medium", 1.0f, 0, 0.6f, true, 500.0f, false, 1024, 60.0f},
      {"High", 1.0f, 2, 1.0f, true, 800.0f, true, 1024, 70.0f},
      {"Ultra", 1.0f, 4, 1.0f, true, 1500.0f, true, 2048, 110.0f},
  };
  return kLevels;
}

int GraphicsQuality::Clamp(int level) { return std::clamp(level, 0, levelCount() - 1); }

int GraphicsQuality::GetQualityLevel() { return S().level; }

const QualityLevel& GraphicsQuality::current() {
  return levels()[static_cast<size_t>(Clamp(S().level))];
}

void GraphicsQuality::SetQualityLevel(int level, bool applyExpensiveChanges) {
  State& s = S();
  const int previousSamples = antiAliasing();
  s.level = Clamp(level);
  s.chosen = true;
  s.antiAliasing = applyExpensiveChanges ? -1 : previousSamples;
}

int GraphicsQuality::platformDefault() { return S().platformDefault; }

void GraphicsQuality::SetPlatformDefault(int level) {
  State& s = S();
  s.platformDefault = Clamp(level);
  if (!s.chosen) s.level = s.platformDefault;
}

int GraphicsQuality::antiAliasing() {
  const State& s = S();
  return s.antiAliasing >= 0 ? s.antiAliasing : current().antiAliasing;
}

void GraphicsQuality::Reset() { S() = State{}; }

}  // namespace engine
