#pragma once
// The root of a tree of UI widgets, drawn over the 3D view. Layout is in
// canvas units: the canvas is scaled from its reference resolution to the
// screen, matching width, height or a blend of both (the usual "scale with
// screen size" rule), so a layout made for 1920 × 1080 fills any screen.
// With ScreenMatchMode::Expand the scale is the smaller of the two ratios:
// the canvas is then at least the reference size both ways, and a layout
// that fits the reference stays whole on any shape from 4:3 to 21:9 (the
// extra room goes to the sides or the top and bottom; anchor to the edges
// to use it). Shrink takes the larger ratio (the canvas is at most the
// reference size; edges may be cut). Screens put a SafeArea panel under the
// canvas to keep their controls out of notches and rounded corners.
// Canvas space has its origin at the bottom-left corner, y up.
//
// Canvases draw in sortingOrder (then creation order); widgets in hierarchy
// order, children over their parent, later siblings over earlier ones. A
// canvas inside another canvas's hierarchy is drawn as part of that one.
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Behaviour {
  ENGINE_COMPONENT(Canvas)
 public:
  Vector2 referenceResolution{1920.0f, 1080.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height
  int sortingOrder = 0;

  // Screen pixels per canvas unit on the current screen.
  float scaleFactor() const;
  // The same rule for any screen and reference size (pixels per unit).
  static float ScaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);
  // The canvas's size in canvas units.
  Vector2 size() const;
  // The outermost canvas above (or on) `object`, or null.
  static Canvas* RootOf(const GameObject* object);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
