/*
 * Turns anchors, pivot, offset and size into rectangles and affine maps, from a widget's own space
 * up through its parents to the root canvas and on to screen pixels. No result is kept: a query
 * climbs the parent chain again, so a changed field shows in the next call. Rectangles need the
 * parent's size and maps need the parent's map, so both recurse until they meet a root canvas,
 * whose own space is canvas space. The top-down Place is given the parent rectangle and so avoids
 * that climb.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

bool IsCanvasRoot(const GameObject* go) { return go->GetComponent<Canvas>() != nullptr; }

// Anchors, pivot, offset and size of an object; a missing RectTransform
// fills its parent.
struct Layout {
  // The centred pivot makes scale and rotation act about the middle. RectTransform's own defaults
  // differ: they give a 100 by 100 box at the parent's centre.
  Vector2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, position{0.0f}, sizeDelta{0.0f};
};

Layout LayoutOf(const GameObject* go) {
  Layout l;
  if (const RectTransform* rt = go->GetComponent<RectTransform>()) {
    l.anchorMin = rt->anchorMin;
    l.anchorMax = rt->anchorMax;
    l.pivot = rt->pivot;
    l.position = rt->anchoredPosition;
    l.sizeDelta = rt->sizeDelta;
  }
  return l;
}

// Size and pivot position of `go` in a parent rectangle.
void PlaceIn(const GameObject* go, const Rect& parent, Vector2& size, Vector2& pivotPos) {
  const Layout l = LayoutOf(go);
  // Along x, with a parent from 0 to 400, anchors 0.25 and 0.75, sizeDelta 20, pivot 0.5 and
  // offset 10: a0 is 100, a1 is 300, the size is 220 and the pivot lands at 210.
  const Vector2 a0 = parent.min() + parent.size() * l.anchorMin;
  const Vector2 a1 = parent.min() + parent.size() * l.anchorMax;
  size = (a1 - a0) + l.sizeDelta;
  pivotPos = a0 + (a1 - a0) * l.pivot + l.position;
}

void Place(const GameObject* go, Vector2& size, Vector2& pivotPos) {
  PlaceIn(go, RectTransform::ParentRect(go), size, pivotPos);
}

Matrix3x3 MapFor(const GameObject* go, Vector2 pivotPos) {
  const Transform* t = go->transform();
  const Vector3 s = t->localScale();
  // The rotation's effect on the screen plane (a turn about z, or the
  // foreshortening of a turn about x or y).
  const glm::mat3 r = glm::mat3_cast(t->localRotation());
  Matrix3x3 m(1.0f);
  // Each column is where an own axis lands, with z dropped. A 60 degree turn about y leaves
  // r[0][0] at 0.5, so the widget is drawn half as wide.
  m[0] = Vector3(r[0][0] * s.x, r[0][1] * s.x, 0.0f);
  m[1] = Vector3(r[1][0] * s.y, r[1][1] * s.y, 0.0f);
  m[2] = Vector3(pivotPos, 1.0f);
  return m;
}

Matrix3x3 OwnToParent(const GameObject* go) {
  Vector2 size, pivotPos;
  Place(go, size, pivotPos);
  return MapFor(go, pivotPos);
}

const Canvas* CanvasOf(const GameObject* go) { return Canvas::RootOf(go); }

}  // namespace

Rect RectTransform::ParentRect(const GameObject* object) {
  const Transform* parent = object->transform()->parent();
  if (!parent) return Rect{0, 0, 0, 0};
  const GameObject* p = parent->gameObject();
  // A nested canvas is not its own root, so it is measured like an ordinary widget.
  if (IsCanvasRoot(p) && Canvas::RootOf(p) == p->GetComponent<Canvas>()) {
    const Vector2 s = p->GetComponent<Canvas>()->size();
    return Rect{0, 0, s.x, s.y};
  }
  return RectOf(p);
}

Rect RectTransform::RectOf(const GameObject* object) {
  if (const Canvas* c = object->GetComponent<Canvas>(); c && Canvas::RootOf(object) == c) {
    const Vector2 s = c->size();
    return Rect{0, 0, s.x, s.y};
  }
  Vector2 size, pivotPos;
  // Qualified because the static member Place hides the free function inside the class.
  engine::Place(object, size, pivotPos);
  const Vector2 pivot = LayoutOf(object).pivot;
  // Shifts the rectangle so the pivot is at the origin: 200 by 100 with pivot (0.5, 0) starts at
  // (-100, 0).
  return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Matrix3x3 RectTransform::LocalToCanvas(const GameObject* object) {
  // Up to the root canvas, whose own space is canvas space.
  if (const Canvas* c = object->GetComponent<Canvas>(); c && Canvas::RootOf(object) == c)
    return Matrix3x3(1.0f);
  const Transform* parent = object->transform()->parent();
  if (!parent) return OwnToParent(object);
  // The rightmost map applies first: own space to the parent, then the parent to the canvas.
  return LocalToCanvas(parent->gameObject()) * OwnToParent(object);
}

void RectTransform::Place(const GameObject* object, const Rect& parentRect, Matrix3x3& ownToParent,
                          Rect& ownRect) {
  Vector2 size, pivotPos;
  // Must stay in step with RectOf and OwnToParent, which give the same answers by climbing. A root
  // canvas gets no special case here, so the caller has to handle it.
  PlaceIn(object, parentRect, size, pivotPos);
  const Vector2 pivot = LayoutOf(object).pivot;
  ownRect = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  ownToParent = MapFor(object, pivotPos);
}

void RectTransform::StretchToParent() {
  anchorMin = Vector2(0.0f);
  anchorMax = Vector2(1.0f);
  sizeDelta = Vector2(0.0f);
  anchoredPosition = Vector2(0.0f);
}

void RectTransform::SetSize(Vector2 size) {
  const Rect parent = ParentRect(gameObject());
  // PlaceIn solved for sizeDelta: if the anchors span 200 units, asking for 220 stores 20. With
  // anchors apart, the size still follows later changes of the parent.
  sizeDelta = size - parent.size() * (anchorMax - anchorMin);
}

Rect RectTransform::rect() const { return RectOf(gameObject()); }

Matrix3x3 RectTransform::localToCanvas() const { return LocalToCanvas(gameObject()); }

void RectTransform::GetCanvasCorners(Vector2 out[4]) const {
  const Rect r = rect();
  const Matrix3x3 m = localToCanvas();
  const Vector2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vector2(m * Vector3(local[i], 1.0f));
}

Vector2 RectTransform::canvasPosition() const { return Vector2(localToCanvas()[2]); }

void RectTransform::SetCanvasPosition(Vector2 p) {
  const Transform* parent = transform()->parent();
  Vector2 inParent = p;
  if (parent) {
    const Matrix3x3 pm = LocalToCanvas(parent->gameObject());
    // A collapsed parent map has no inverse, so the widget stays where it is.
    if (std::fabs(glm::determinant(pm)) < 1e-12f) return;
    inParent = Vector2(glm::inverse(pm) * Vector3(p, 1.0f));
  }
  Vector2 size, pivotPos;
  engine::Place(gameObject(), size, pivotPos);
  // Adding the difference spares undoing the anchors: a pivot at 210 that should be at 250 moves
  // the offset by 40.
  anchoredPosition += inParent - pivotPos;
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
  const Canvas* c = CanvasOf(gameObject());
  if (!c) return false;
  const Matrix3x3 m = localToCanvas();
  if (std::fabs(glm::determinant(m)) < 1e-12f) return false;
  // The map ends in canvas units, so pixels are divided by the canvas scale first: pixel 300 at
  // scale 2 is canvas 150.
  local = Vector2(glm::inverse(m) * Vector3(screen / c->scaleFactor(), 1.0f));
  return true;
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
  const Canvas* c = CanvasOf(gameObject());
  const float s = c ? c->scaleFactor() : 1.0f;
  return Vector2(localToCanvas() * Vector3(local, 1.0f)) * s;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  if (!ScreenToLocal(screen, local)) return false;
  const Rect r = rect();
  // The test runs in own space, so it holds for turned and scaled widgets. All four edges count as
  // inside.
  return local.x >= r.x && local.y >= r.y && local.x <= r.x + r.width && local.y <= r.y + r.height;
}

Vector2 RectTransform::screenCenter() const { return LocalToScreen(rect().center()); }

}  // namespace engine
