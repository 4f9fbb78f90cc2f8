#pragma once
// An axis-aligned rectangle: x, y of its lower-left corner, width, height.
// Camera viewports use it normalised (0..1 of the screen, origin bottom-left);
// UI layout uses it in canvas units.
#include "engine/math/vector.h"

namespace engine {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  static Rect MinMax(Vector2 min, Vector2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // Inclusive of the lower and left edges, exclusive of the upper and right.
  bool Contains(Vector2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
