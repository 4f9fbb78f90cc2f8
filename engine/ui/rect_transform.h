#pragma once
// Where a widget sits inside its parent's rectangle: anchors (fractions of
// the parent's rectangle the widget's corners are tied to), a pivot (the
// fraction of the widget's own rectangle its position refers to), the
// pivot's offset from the anchors and the size beyond the anchors' span.
//
//   size     = parentSize × (anchorMax − anchorMin) + sizeDelta
//   pivotPos = parent point at lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//
// The object's Transform adds its local scale (x, y) and rotation about the
// view axis (z), applied about the pivot. An object under a canvas without
// a RectTransform fills its parent. All values in canvas units.
#include "engine/math/vector.h"
#include "engine/render/rect.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas;

// 2D affine map (column-major 3 × 3 on homogeneous points).
using Matrix3x3 = glm::mat3;

class RectTransform final : public Component {
  ENGINE_COMPONENT(RectTransform)
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  // Sets anchors (and pivot) so the widget stretches over its whole parent.
  void StretchToParent();
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Keeps the anchors and sets sizeDelta so the size becomes `size`.
  void SetSize(Vector2 size);

  // The widget's rectangle in its own space (the pivot at 0, 0).
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // Own space to canvas space.
  Matrix3x3 localToCanvas() const;
  // The four corners in canvas space: bottom-left, top-left, top-right,
  // bottom-right.
  void GetCanvasCorners(Vector2 out[4]) const;
  // The pivot's position in canvas space; setting it moves anchoredPosition.
  Vector2 canvasPosition() const;
  void SetCanvasPosition(Vector2 p);

  // Screen pixels (bottom-left origin) to own space; false when the widget is
  // under no canvas or its map cannot be inverted (zero scale).
  bool ScreenToLocal(Vector2 screen, Vector2& local) const;
  Vector2 LocalToScreen(Vector2 local) const;
  bool ContainsScreenPoint(Vector2 screen) const;
  // Centre of the rectangle in screen pixels.
  Vector2 screenCenter() const;

  // The parent's rectangle in the parent's own space; for a widget directly
  // under a canvas, the canvas's rectangle (0, 0, size).
  static Rect ParentRect(const GameObject* object);
  // The map and rectangle of any object under a canvas (with or without a
  // RectTransform).
  static Matrix3x3 LocalToCanvas(const GameObject* object);
  static Rect RectOf(const GameObject* object);
  // Placement of `object` in a parent rectangle (parent's own space): its
  // own-to-parent map and its own rectangle. For walking a tree top-down.
  static void Place(const GameObject* object, const Rect& parentRect, Matrix3x3& ownToParent,
                    Rect& ownRect);
};

}  // namespace engine
