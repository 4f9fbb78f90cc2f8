/*
 * Computes positions and sizes for the children of row, column and grid groups. A layout pass
 * walks down the active objects; each enabled group gathers its children, settles their sizes, may
 * resize itself to fit, then aligns the whole block and places the children one by one. Parents go
 * first because placing a child sets the rectangle that the child's own group reads next. The
 * group's rectangle must be read again after fitting, since alignment depends on the new size.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Lays out the groups on `go` and below it, parents first.
void LayoutTree(GameObject* go) {
  // An inactive object ends the walk for its whole branch, whereas a disabled group is passed over
  // and the objects below it are still visited.
  if (!go->activeSelf()) return;
  for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
    if (g->enabled()) g->SetLayout();
  for (Transform* child : go->transform()->children()) LayoutTree(child->gameObject());
}

}  // namespace

void LayoutGroup::LayoutNow() { LayoutTree(gameObject()); }

// Children left out here take neither a slot nor a gap, so the others close up.
std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform()->children()) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) continue;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) continue;
    if (const auto* e = go->GetComponent<LayoutElement>(); e && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

// Each axis falls back by itself: a preferred width of 0 is a real size, while a negative one
// keeps the child's own width.
Vector2 LayoutGroup::Preferred(const RectTransform* child) {
  Vector2 size = child->size();
  if (const auto* e = child->GetComponent<LayoutElement>()) {
    if (e->preferredWidth >= 0.0f) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0.0f) size.y = e->preferredHeight;
  }
  return size;
}

Vector2 LayoutGroup::AlignmentFraction() const {
  // Relies on the anchors being numbered in rows of three from the top left: 5 gives (1, 0.5), the
  // right of the middle row.
  const int a = static_cast<int>(childAlignment);
  return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

void LayoutGroup::Place(RectTransform* child, Vector2 pos, Vector2 size) const {
  // Anchored at the parent's lower-left corner, so the position is plain
  // own-space offset from there.
  const Rect parent = RectTransform::RectOf(gameObject());
  child->anchorMin = child->anchorMax = Vector2(0.0f);
  child->sizeDelta = size;
  // The anchored position is that of the pivot, hence the last term. With parent.min() (-50, -20),
  // pos (-40, -10), size (20, 10) and a central pivot it is (10, 10) + (10, 5) = (20, 15).
  child->anchoredPosition = pos - parent.min() + child->pivot * size;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  const std::vector<RectTransform*> kids = Children();
  const int along = vertical_ ? 1 : 0, across = 1 - along;
  const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
  const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
  const bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  const bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
  // pad0 holds the low side of each axis and pad1 the high side, so both can be indexed by along
  // and across.
  const Vector2 pad0(padding.left, padding.bottom), pad1(padding.right, padding.top);

  std::vector<Vector2> sizes;
  for (RectTransform* k : kids)
    sizes.push_back(controlAlong || controlAcross ? Preferred(k) : k->size());
  // The test for no children keeps the unsigned size() - 1 from wrapping round.
  const float gaps = spacing * static_cast<float>(kids.empty() ? 0 : kids.size() - 1);
  if (fitToContent) {
    float total = gaps;
    for (const Vector2& s : sizes) total += s[along];
    auto* own = GetComponent<RectTransform>();
    // Not when children share the room equally: their sizes then come from the group, so it cannot
    // take its size from them.
    if (own && !(controlAlong && expandAlong)) {
      Vector2 size = own->size();
      size[along] = total + pad0[along] + pad1[along];
      own->SetSize(size);
    }
  }
  const Rect r = RectTransform::RectOf(gameObject());
  const Vector2 inner(std::max(0.0f, r.width - pad0.x - pad1.x),
                      std::max(0.0f, r.height - pad0.y - pad1.y));
  if (controlAlong && expandAlong && !kids.empty()) {
    // An inner length of 320 with three children and gaps of 20 gives 100 each.
    const float share = std::max(0.0f, (inner[along] - gaps) / static_cast<float>(kids.size()));
    for (Vector2& s : sizes) s[along] = share;
  }
  if (controlAcross && expandAcross)
    for (Vector2& s : sizes) s[across] = inner[across];

  float used = gaps;
  for (const Vector2& s : sizes) used += s[along];
  const Vector2 f = AlignmentFraction();  // x: 0 left; y: 0 top
  // Along the axis: rows run left to right, columns top to bottom.
  float pen = vertical_ ? r.y + r.height - padding.top - (inner.y - used) * f.y
                        : r.x + padding.left + (inner.x - used) * f.x;
  for (size_t i = 0; i < kids.size(); ++i) {
    const Vector2 s = sizes[i];
    Vector2 pos;
    if (vertical_) {
      // y grows upwards and Place wants the lower corner, so the height comes off first: from a
      // pen at 190, a child 30 high sits at 160, and spacing 5 puts the next pen at 155.
      pen -= s.y;
      pos = {r.x + padding.left + (inner.x - s.x) * f.x, pen};
      pen -= spacing;
    } else {
      // Turned round because the fraction counts from the top and y from the bottom.
      pos = {pen, r.y + padding.bottom + (inner.y - s.y) * (1.0f - f.y)};
      pen += s.x + spacing;
    }
    Place(kids[i], pos, s);
  }
}

void GridLayoutGroup::SetLayout() {
  const std::vector<RectTransform*> kids = Children();
  const int n = static_cast<int>(kids.size());
  const Rect r0 = RectTransform::RectOf(gameObject());
  const float innerW = std::max(0.0f, r0.width - padding.left - padding.right);
  int columns = 1;
  switch (constraint) {
    case Constraint::Flexible:
      // n cells have n - 1 gaps, so one gap is added to the room: (320 + 10) / (100 + 10) gives 3
      // columns. A step of zero or less cannot be divided by and puts all children in one row.
      columns = cellSize.x + spacing.x > 0.0f
                    ? static_cast<int>(std::floor((innerW + spacing.x) / (cellSize.x + spacing.x)))
                    : n;
      break;
    case Constraint::FixedColumnCount:
      columns = constraintCount;
      break;
    case Constraint::FixedRowCount:
      // Cells still fill row by row, so fewer rows than asked may result: 4 children in 3 rows
      // give 2 columns and thus 2 rows.
      columns = static_cast<int>(
          std::ceil(static_cast<float>(n) / static_cast<float>(std::max(1, constraintCount))));
      break;
  }
  // At least 1, as it divides below; at most n, so that empty columns do not shift the aligned
  // block.
  columns = std::max(1, std::min(columns, std::max(1, n)));
  const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
  const Vector2 used(
      static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
      rows == 0 ? 0.0f
                : static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
  // The width is kept, so the column count worked out from it still holds.
  if (fitToContent)
    if (auto* own = GetComponent<RectTransform>())
      own->SetSize({own->size().x, used.y + padding.top + padding.bottom});
  const Rect r = RectTransform::RectOf(gameObject());
  const Vector2 inner(std::max(0.0f, r.width - padding.left - padding.right),
                      std::max(0.0f, r.height - padding.top - padding.bottom));
  const Vector2 f = AlignmentFraction();
  const float left = r.x + padding.left + (inner.x - used.x) * f.x;
  const float top = r.y + r.height - padding.top - (inner.y - used.y) * f.y;
  for (int i = 0; i < n; ++i) {
    const int row = i / columns, col = i % columns;
    const Vector2 pos(
        left + static_cast<float>(col) * (cellSize.x + spacing.x),
        top - static_cast<float>(row + 1) * cellSize.y - static_cast<float>(row) * spacing.y);
    Place(kids[static_cast<size_t>(i)], pos, cellSize);
  }
}

}  // namespace engine
