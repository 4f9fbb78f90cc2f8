#pragma once
// Places the active children of its object in a row, a column or a grid,
// inside the object's rectangle less `padding`. Children are laid out by the
// UI system once per frame (before pointers are routed, and again after
// LateUpdate), parents before children, so nested groups see their final
// size; LayoutNow() does it at once. A child with a LayoutElement whose
// ignoreLayout is set keeps its own place.
//
// Row and column (HorizontalLayoutGroup, VerticalLayoutGroup): children in
// hierarchy order, left to right or top to bottom, `spacing` apart. Along
// the axis a child keeps its own size, or with childControl on that axis
// takes its preferred size (LayoutElement, else its own), or with
// childControl and childForceExpand an equal share of the room. Across the
// axis likewise, the full inner size when forced. What is left over places
// the block by childAlignment. fitToContent resizes the group itself along
// its axis to hold its children (a scroll view's content).
//
// Grid (GridLayoutGroup): cells of cellSize, row by row from the top-left;
// as many columns as fit (Flexible), or a fixed column or row count; the
// block placed by childAlignment; fitToContent fits its height.
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct RectOffset {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// A child's sizes for its layout group (negative: not set).
class LayoutElement final : public Component {
  ENGINE_COMPONENT(LayoutElement)
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
};

class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool fitToContent = false;

  // Places the children now (and the groups below them).
  void LayoutNow();
  virtual void SetLayout() = 0;

 protected:
  // The children it places, in hierarchy order.
  std::vector<RectTransform*> Children() const;
  // Puts `child` with its lower-left corner at `pos` (own space) and `size`.
  void Place(RectTransform* child, Vector2 pos, Vector2 size) const;
  static Vector2 Preferred(const RectTransform* child);
  // Where alignment puts a block of `used` in `room` (0 start .. 1 end) on
  // each axis: x 0 left, y 0 top.
  Vector2 AlignmentFraction() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  void SetLayout() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(HorizontalLayoutGroup)
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(VerticalLayoutGroup)
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup final : public LayoutGroup {
  ENGINE_COMPONENT(GridLayoutGroup)
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing{0.0f, 0.0f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  void SetLayout() override;
};

}  // namespace engine
