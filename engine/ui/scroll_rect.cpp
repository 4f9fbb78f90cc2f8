/*
 * Scrolls by changing the content's anchoredPosition, after comparing the content's and viewport's
 * rectangles in the viewport's own space. Drags, the wheel and focus changes go through ScrollBy,
 * which moves, clamps and tells listeners if the position really changed. LateUpdate clamps again
 * without telling them, which brings a resized content or viewport back into line.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::Rects(Rect& c, Rect& v) const {
  RectTransform* view = View();
  RectTransform* cont = content.Get();
  if (!view || !cont) return false;
  v = view->rect();
  Matrix3x3 toView(1.0f);
  Rect own;
  RectTransform::Place(cont->gameObject(), v, toView, own);
  // Only the map's translation (its third column) is used, so a scale or rotation of the content
  // does not count here.
  c = {own.x + toView[2].x, own.y + toView[2].y, own.width, own.height};
  return true;
}

Vector2 ScrollRect::normalizedPosition() const {
  Rect c, v;
  if (!Rects(c, v)) return {0.0f, 1.0f};
  Vector2 p(0.0f, 1.0f);
  // Content 300 wide in a viewport 100 wide has 200 of travel: with v.x 0 and c.x -50, x is 50 /
  // 200 = 0.25. An axis whose content fits keeps its default, x 0 or y 1.
  if (c.width > v.width) p.x = std::clamp((v.x - c.x) / (c.width - v.width), 0.0f, 1.0f);
  // 1 with the content's top at the viewport's top.
  if (c.height > v.height)
    p.y = 1.0f -
          std::clamp(((v.y + v.height) - (c.y + c.height)) / (v.height - c.height), 0.0f, 1.0f);
  return p;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  Rect c, v;
  if (!Rects(c, v)) return;
  Vector2 delta(0.0f);
  if (horizontal && c.width > v.width)
    delta.x = (v.x - std::clamp(p.x, 0.0f, 1.0f) * (c.width - v.width)) - c.x;
  if (vertical && c.height > v.height) {
    // Top edge above the viewport's top by (1 - y) of the overhang.
    const float over = (1.0f - std::clamp(p.y, 0.0f, 1.0f)) * (c.height - v.height);
    // Heights 300 and 100 with y 0.25 make `over` 0.75 × 200 = 150, so the content's top ends 150
    // above the viewport's.
    delta.y = (v.y + v.height + over) - (c.y + c.height);
  }
  content.Get()->anchoredPosition += delta;
  Clamp();
  // Unlike ScrollBy, this calls listeners even when nothing moved.
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Clamp() {
  Rect c, v;
  if (!Rects(c, v)) return;
  // The correction that closes a gap at an edge. With the viewport from 0 to 100 and the content
  // from -250 to 50, the right side has a gap of 50, so d.x is 50. Content that fits is tied to
  // the left and top edges.
  Vector2 d(0.0f);
  if (c.width <= v.width || c.x > v.x)
    d.x = v.x - c.x;
  else if (c.x + c.width < v.x + v.width)
    d.x = (v.x + v.width) - (c.x + c.width);
  const float cTop = c.y + c.height, vTop = v.y + v.height;
  if (c.height <= v.height || cTop < vTop)
    d.y = vTop - cTop;
  else if (c.y > v.y)
    d.y = v.y - c.y;
  // An axis that does not scroll stays where the content's own layout put it.
  if (!horizontal) d.x = 0.0f;
  if (!vertical) d.y = 0.0f;
  if (d.x == 0.0f && d.y == 0.0f) return;
  content.Get()->anchoredPosition += d;
}

void ScrollRect::ScrollBy(Vector2 delta) {
  RectTransform* cont = content.Get();
  if (!cont) return;
  if (!horizontal) delta.x = 0.0f;
  if (!vertical) delta.y = 0.0f;
  // Compared after clamping, so pushing against an end that Clamp fully undoes does not call
  // listeners.
  const Vector2 before = cont->anchoredPosition;
  // Content moving left shows what is further right: x is the view's move.
  cont->anchoredPosition += Vector2(-delta.x, delta.y);
  Clamp();
  if (cont->anchoredPosition != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::ScrollToShow(const GameObject* child) {
  RectTransform* view = View();
  if (!view || !child || !content.Get()) return;
  // The child's box in the viewport's space, through canvas space.
  const Matrix3x3 toCanvas = RectTransform::LocalToCanvas(child);
  const Matrix3x3 viewToCanvas = view->localToCanvas();
  // A viewport scaled to zero has no inverse map.
  if (std::abs(glm::determinant(viewToCanvas)) < 1e-12f) return;
  const Matrix3x3 m = glm::inverse(viewToCanvas) * toCanvas;
  const Rect r = RectTransform::RectOf(child);
  const Vector2 a = Vector2(m * Vector3(r.min(), 1.0f)), b = Vector2(m * Vector3(r.max(), 1.0f));
  // A negative scale can swap the corners, so they are sorted on each axis.
  const Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
  const Rect v = view->rect();
  Vector2 move(0.0f);  // of the view, in ScrollBy's terms
  // A bottom edge 30 below the viewport gives move.y 30, which raises the content by 30. For a
  // child larger than the viewport the later test wins: its bottom and right edges are shown.
  if (hi.y > v.y + v.height) move.y = -(hi.y - (v.y + v.height));
  if (lo.y < v.y) move.y = v.y - lo.y;
  if (lo.x < v.x) move.x = lo.x - v.x;
  if (hi.x > v.x + v.width) move.x = hi.x - (v.x + v.width);
  if (move != Vector2(0.0f)) ScrollBy(move);
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {}

void ScrollRect::OnDrag(const PointerEventData& e) {
  const Canvas* canvas = Canvas::RootOf(gameObject());
  // Turns the drag from screen pixels into canvas units: at a scale factor of 2, 10 pixels move
  // the content by 5.
  const float s = canvas ? canvas->scaleFactor() : 1.0f;
  if (s <= 0.0f) return;
  // The content follows the finger.
  ScrollBy(Vector2(-e.delta.x, e.delta.y) / s);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {}

// The wheel moves one axis only, the vertical one when both are enabled.
void ScrollRect::Update() {
  const float wheel = Input::mouseScrollDelta();
  if (wheel == 0.0f || !Input::mousePresent()) return;
  RectTransform* view = View();
  if (!view || !view->ContainsScreenPoint(Input::mousePosition())) return;
  // Wheel up shows what is above.
  if (vertical)
    ScrollBy({0.0f, -wheel * scrollSensitivity});
  else
    ScrollBy({-wheel * scrollSensitivity, 0.0f});
}

void ScrollRect::LateUpdate() {
  Clamp();
  // Keep the focused widget in sight when the focus moves into the content.
  GameObject* selected = EventSystem::currentSelectedGameObject();
  // Only a change of focus scrolls, so the player can still scroll the selected widget out of
  // sight. The new selection is stored even when it lies outside the content, so coming back
  // counts as a change.
  if (selected == lastShown_.Get()) return;
  lastShown_ = selected;
  RectTransform* cont = content.Get();
  if (!selected || !cont) return;
  for (const Transform* t = selected->transform(); t; t = t->parent())
    if (t == cont->transform()) {
      ScrollToShow(selected);
      return;
    }
}

}  // namespace engine
