#pragma once
// A scroll view: `content` (a child of `viewport`, itself usually a child of
// the scroll view, with a RectMask) moves inside the viewport by dragging,
// by the mouse wheel over it, and to keep the focused widget in sight. The
// content never moves past its edges: a content smaller than the viewport
// sits at its top-left. Positions are canvas units; the content's parent
// must be the viewport, unscaled and unrotated.
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ScrollRect final : public Behaviour,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
  ENGINE_COMPONENT(ScrollRect)
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: the scroll view's own rectangle
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 48.0f;  // canvas units per wheel step
  UiEvent<Vector2> onValueChanged;  // the normalized position

  // 0..1 on each axis: x 0 left edge shown, y 1 top edge shown (0 when the
  // content fits).
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  // Moves the content by `delta` (positive y shows what is further down).
  void ScrollBy(Vector2 delta);
  // The least scroll that shows `child` (under the content) whole.
  void ScrollToShow(const GameObject* child);

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void Update() override;
  void LateUpdate() override;

 private:
  RectTransform* View() const;
  // The content's and viewport's rectangles in the viewport's own space.
  bool Rects(Rect& contentRect, Rect& viewRect) const;
  void Clamp();
  Ref<GameObject> lastShown_;
};

}  // namespace engine
