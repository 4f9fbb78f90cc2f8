/*
 * Turns one shared set of pixel insets into anchors: SetScreenInsets stores it with negatives
 * raised to zero, ScreenSafeArea takes it off the current screen size, and Apply divides the
 * result by that size to get fractions of the parent.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
ScreenInsets& Insets() {
  static ScreenInsets insets;
  return insets;
}
}  // namespace

void SafeArea::SetScreenInsets(const ScreenInsets& insets) {
  ScreenInsets clean = insets;
  for (float* v : {&clean.left, &clean.right, &clean.top, &clean.bottom}) *v = std::max(0.0f, *v);
  Insets() = clean;
}

const ScreenInsets& SafeArea::screenInsets() { return Insets(); }

Rect SafeArea::ScreenSafeArea() {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const ScreenInsets& i = Insets();
  // Insets larger than the screen give an empty rectangle, never a negative size: width 100 with
  // left 80 and right 40 gives x0 80 and x1 max(80, 60) = 80.
  const float x0 = std::min(i.left, w), y0 = std::min(i.bottom, h);
  const float x1 = std::max(x0, w - i.right), y1 = std::max(y0, h - i.top);
  return Rect::MinMax({x0, y0}, {x1, y1});
}

void SafeArea::Apply() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject()->AddComponent<RectTransform>();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Without a screen size there is nothing to divide by, so the old anchors stay.
  if (w <= 0.0f || h <= 0.0f) return;
  const Rect safe = ScreenSafeArea();
  rt->anchorMin = {safe.x / w, safe.y / h};
  rt->anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
  rt->sizeDelta = Vector2(0.0f);
  rt->anchoredPosition = Vector2(0.0f);
}

}  // namespace engine
