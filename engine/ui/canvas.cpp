/*
 * Works out how canvas units map to screen pixels and keeps the list of enabled canvases.
 * scaleFactor passes the current screen size and this canvas's settings to ScaleFor, and size
 * divides the screen by the result, so both follow a resize with nothing cached. Enabling a canvas
 * installs the UI system before listing it, and disabling takes it off the list.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_registry.h"

namespace engine {

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
  const float w = screen.x, h = screen.y;
  if (w <= 0.0f || h <= 0.0f) return 1.0f;
  // A reference side of zero or less takes the screen's own length, a ratio of 1.
  const float rw = reference.x > 0.0f ? reference.x : w;
  const float rh = reference.y > 0.0f ? reference.y : h;
  switch (mode) {
    case ScreenMatchMode::Expand:
      return std::min(w / rw, h / rh);
    case ScreenMatchMode::Shrink:
      return std::max(w / rw, h / rh);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blend of the two ratios in log space: halfway between 2× wider and 2×
  // taller is 1×, not 1.25×.
  const float m = std::clamp(match, 0.0f, 1.0f);
  // 3840 × 1080 against 1920 × 1080 gives lw = 1 and lh = 0; a match of 0.5 then yields 2^0.5,
  // about 1.41.
  const float lw = std::log2(w / rw), lh = std::log2(h / rh);
  return std::exp2(lw + (lh - lw) * m);
}

float Canvas::scaleFactor() const {
  return ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                  referenceResolution, screenMatchMode, matchWidthOrHeight);
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Canvas* Canvas::RootOf(const GameObject* object) {
  Canvas* root = nullptr;
  // The walk goes on past a match, so the last canvas found is the outermost.
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::OnEnable() {
  ui_detail::InstallUiSystem();
  auto& list = ui_detail::Canvases();
  Ref<Canvas> ref(this);
  if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

void Canvas::OnDisable() { std::erase(ui_detail::Canvases(), Ref<Canvas>(this)); }

}  // namespace engine
