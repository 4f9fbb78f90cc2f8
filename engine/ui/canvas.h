#pragma once
// The root of a tree of UI widgets, drawn over the 3D view. Layout is in
// canvas units: the canvas is scaled from its reference resolution to the
// screen, matching width, height or a blend of both (the usual "scale with
// screen size" rule), so a layout made for 1920 × 1080 fills any screen.
// Canvas space has its origin at the bottom-left corner, y up.
//
// Canvases draw in sortingOrder (then creation order); widgets in hierarchy
// order, children over their parent, later siblings over earlier ones. A
// canvas inside another canvas's hierarchy is drawn as part of that one.
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Canvas final : public Behaviour {
  ENGINE_COMPONENT(Canvas)
 public:
  Vector2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height
  int sortingOrder = 0;

  // Screen pixels per canvas unit on the current screen.
  float scaleFactor() const;
  // The canvas's size in canvas units.
  Vector2 size() const;
  // The outermost canvas above (or on) `object`, or null.
  static Canvas* RootOf(const GameObject* object);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
