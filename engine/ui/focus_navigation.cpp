// The keyboard and controller focus: which widget is selected, how arrows
// and the d-pad move it, and the highlight drawn round it.
#include "engine/ui/focus_navigation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace ui_detail {
namespace {

constexpr double kRepeatDelay = 0.4;  // real seconds before a held move repeats
constexpr double kRepeatEvery = 0.1;
constexpr float kStickThreshold = 0.5f;

// The whole focus state sits in the one instance F() returns, which lets ResetFocus clear it with
// a single assignment. scopes is a stack whose last entry is the innermost; directions are stored
// as MoveDirection values, with -1 for none.
struct FocusState {
  Ref<GameObject> selected;
  std::vector<Ref<GameObject>> scopes;
  // The held move and when it next repeats.
  int heldDirection = -1;
  double nextRepeat = 0.0;
  // The stick's direction last frame (a stick has no "down" edge of its own).
  int stickBefore = -1;
};

FocusState& F() {
  static FocusState state;
  return state;
}

// The root counts as under itself; a null object or a null root gives false.
bool IsUnder(const GameObject* object, const GameObject* root) {
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

Vector2 Dir(MoveDirection d) {
  switch (d) {
    case MoveDirection::Left:
      return {-1.0f, 0.0f};
    case MoveDirection::Right:
      return {1.0f, 0.0f};
    case MoveDirection::Up:
      return {0.0f, 1.0f};
    case MoveDirection::Down:
      return {0.0f, -1.0f};
  }
  return {0.0f, 0.0f};
}

// The gap between [a0, a1] and [b0, b1]; 0 when they overlap.
float Gap(float a0, float a1, float b0, float b1) {
  // [0, 10] and [14, 20] are 4 apart. Ranges that merely touch give 0 and so count as sharing a
  // row or column.
  if (b1 < a0) return a0 - b1;
  if (b0 > a1) return b0 - a1;
  return 0.0f;
}

// The direction of the stick, or -1 inside the dead zone.
int StickDirection() {
  const float x = Input::GetGamepadAxis(GamepadAxis::LeftX);
  const float y = Input::GetGamepadAxis(GamepadAxis::LeftY);
  if (std::max(std::fabs(x), std::fabs(y)) < kStickThreshold) return -1;
  // The stronger axis decides and a tie goes to the horizontal one: x = 0.6, y = -0.6 reads as
  // Right.
  if (std::fabs(x) >= std::fabs(y))
    return static_cast<int>(x > 0.0f ? MoveDirection::Right : MoveDirection::Left);
  return static_cast<int>(y > 0.0f ? MoveDirection::Up : MoveDirection::Down);
}

struct MoveKeys {
  KeyCode key;
  GamepadButton pad;
};
// The order must match the values of MoveDirection: ReadMove compares these indexes with the
// stick's direction, and ProcessFocus casts them back to the enum.
constexpr std::array<MoveKeys, 4> kMoveKeys{{
    {KeyCode::LeftArrow, GamepadButton::DPadLeft},
    {KeyCode::UpArrow, GamepadButton::DPadUp},
    {KeyCode::RightArrow, GamepadButton::DPadRight},
    {KeyCode::DownArrow, GamepadButton::DPadDown},
}};

// This frame's move: a fresh press, or a held one that is due to repeat.
int ReadMove() {
  FocusState& f = F();
  const int stick = StickDirection();
  // Swinging the stick straight from one direction to another counts as a fresh press, with no
  // need to pass through the centre.
  const bool stickFresh = stick >= 0 && stick != f.stickBefore;
  // Stored ahead of the returns below; otherwise a stick that is merely held would look fresh
  // again next frame.
  f.stickBefore = stick;
  // When several directions go down in one frame, the first in table order wins and becomes the
  // held one.
  for (int d = 0; d < 4; ++d) {
    const MoveKeys& k = kMoveKeys[static_cast<size_t>(d)];
    if (Input::GetKeyDown(k.key) || Input::GetGamepadButtonDown(k.pad) ||
        (stickFresh && stick == d)) {
      f.heldDirection = d;
      f.nextRepeat = Time::unscaledTime + kRepeatDelay;
      return d;
    }
  }
  if (f.heldDirection >= 0) {
    const MoveKeys& k = kMoveKeys[static_cast<size_t>(f.heldDirection)];
    // Any of the three sources keeps the repeat going, even if another one started it.
    const bool held =
        Input::GetKey(k.key) || Input::GetGamepadButton(k.pad) || stick == f.heldDirection;
    if (!held) {
      f.heldDirection = -1;
    } else if (Time::unscaledTime + 1e-6 >= f.nextRepeat) {
      // Counted from now, not from the missed deadline, so a long frame gives one move instead of
      // a burst. A press at 10.0 s moves at once, then at about 10.4, 10.5 and 10.6.
      f.nextRepeat = Time::unscaledTime + kRepeatEvery;
      return f.heldDirection;
    }
  }
  return -1;
}

bool SubmitPressed() {
  return Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
         Input::GetGamepadButtonDown(GamepadButton::A);
}

bool CancelPressed() {
  return Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::AndroidBack) ||
         Input::GetGamepadButtonDown(GamepadButton::B);
}

// Shared filter for SelectFirst and automatic navigation. The centre must be on screen, so a
// widget scrolled or placed mostly outside can't be reached this way.
bool IsCandidate(const Selectable* s) {
  if (!s || !s->IsNavigable() || !Canvas::RootOf(s->gameObject())) return false;
  const FocusState& f = F();
  if (!f.scopes.empty() && !IsUnder(s->gameObject(), f.scopes.back().Get())) return false;
  const Rect r = ScreenRectOf(s->gameObject());
  const Vector2 c = r.center();
  return c.x >= 0.0f && c.y >= 0.0f && c.x < static_cast<float>(Screen::width()) &&
         c.y < static_cast<float>(Screen::height());
}

}  // namespace

std::vector<Ref<Selectable>>& Selectables() {
  static std::vector<Ref<Selectable>> list;
  return list;
}

// Takes the corners through canvas space to pixels and boxes them, so a rotated widget yields a
// larger upright rectangle. An object without a canvas yields a default Rect.
Rect ScreenRectOf(const GameObject* object) {
  const Canvas* canvas = Canvas::RootOf(object);
  if (!canvas) return {};
  const Rect r = RectTransform::RectOf(object);
  const Matrix3x3 m = RectTransform::LocalToCanvas(object);
  const float s = canvas->scaleFactor();
  const Vector2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  // Starts with the extremes reversed, so the first corner sets both bounds.
  Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vector2& p : local) {
    const Vector2 q = Vector2(m * Vector3(p, 1.0f)) * s;
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  return Rect::MinMax(lo, hi);
}

// Handles at most one action a frame, cancel before submit before move. The selection is validated
// first because the steps after it call into the selected widget.
void ProcessFocus() {
  FocusState& f = F();
  Selectable* current = EventSystem::currentSelected();
  if (f.selected && (!current || !current->isActiveAndEnabled() || current->IsDestroying()))
    EventSystem::SetSelectedGameObject(nullptr);
  // Read again, since the call above may have changed the selection.
  current = EventSystem::currentSelected();
  // A scope whose root is gone or inactive would otherwise keep shutting out widgets elsewhere,
  // leaving the arrows with nowhere to go.
  std::erase_if(f.scopes,
                [](const Ref<GameObject>& r) { return !r.Get() || !r.Get()->activeInHierarchy(); });

  // Comes before the test for a missing selection, so back works with nothing focused.
  if (CancelPressed()) {
    if (!current || !current->OnCancel()) EventSystem::onBack.Invoke();
    return;
  }
  if (!current) {
    ReadMove();  // keeps the repeat state honest
    return;
  }
  if (SubmitPressed() && current->IsInteractable()) {
    // OnSubmit may destroy its own widget; the Ref is tested afterwards, and the event is skipped
    // if the object is gone.
    Ref<GameObject> object(current->gameObject());
    current->OnSubmit();
    if (object) EventSystem::onSubmit.Invoke(object.Get());
    return;
  }
  const int move = ReadMove();
  if (move < 0) return;
  const auto dir = static_cast<MoveDirection>(move);
  // The widget gets the move first and keeps it by returning true from OnMove; otherwise the focus
  // travels.
  if (current->IsInteractable() && current->OnMove(dir)) return;
  if (Selectable* next = EventSystem::FindSelectable(current, dir)) next->Select();
}

void DrawFocusHighlight(DrawList2D& list) {
  const GameObject* go = EventSystem::currentSelectedGameObject();
  if (!go || !go->activeInHierarchy()) return;
  const Canvas* canvas = Canvas::RootOf(go);
  if (!canvas) return;
  const Rect r = RectTransform::RectOf(go);
  const float s = canvas->scaleFactor();
  const Matrix3x3 m = RectTransform::LocalToCanvas(go);
  Vector2 p[4];
  // Goes round the rectangle from the bottom left, so neighbouring indexes share an edge; the
  // bands and the ex and ey edges below depend on that order.
  const Vector2 local[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
  for (int i = 0; i < 4; ++i) p[i] = Vector2(m * Vector3(local[i], 1.0f)) * s;
  // One band per edge, just outside the widget, following its rotation.
  const float w = EventSystem::focusHighlightWidth;
  const Vector2 ex = p[1] - p[0], ey = p[3] - p[0];
  // Normalizing an edge of no length would give invalid coordinates, so a collapsed widget gets no
  // highlight.
  if (glm::length(ex) < 1e-4f || glm::length(ey) < 1e-4f) return;
  const Vector2 ux = glm::normalize(ex) * w, uy = glm::normalize(ey) * w;
  // Pushes each corner out along both edges. An unrotated widget from (100, 100) to (200, 150)
  // with a width of 3 gets outer corners from (97, 97) to (203, 153).
  const Vector2 out[4] = {p[0] - ux - uy, p[1] + ux - uy, p[2] + ux + uy, p[3] - ux + uy};
  const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    // Inner and outer edge form a trapezoid; the four meet along the corner diagonals without
    // overlapping, so a translucent colour stays even.
    const Vector2 band[4] = {p[i], out[i], out[j], p[j]};
    list.AddQuad(band, uv, EventSystem::focusHighlightColor, nullptr);
  }
}

// Drops the selection without running OnDeselect.
void ResetFocus() { F() = FocusState{}; }

}  // namespace ui_detail

GameObject* EventSystem::currentSelectedGameObject() {
  GameObject* go = ui_detail::F().selected.Get();
  return go && !go->IsDestroying() ? go : nullptr;
}

Selectable* EventSystem::currentSelected() {
  GameObject* go = currentSelectedGameObject();
  return go ? go->GetComponent<Selectable>() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  auto& f = ui_detail::F();
  Selectable* next = object ? object->GetComponent<Selectable>() : nullptr;
  GameObject* target = next ? object : nullptr;
  // Selecting the current widget again runs no callbacks.
  if (f.selected.Get() == target) return;
  Selectable* old = currentSelected();
  // Stored before the callbacks, so they already see the new selection. OnDeselect may select
  // something else itself; the test before OnSelect then keeps the overridden target from being
  // told it has the focus.
  f.selected = target;
  if (old) old->OnDeselect();
  if (next && f.selected.Get() == target) next->OnSelect();
}

bool EventSystem::SelectFirst(GameObject* root) {
  Selectable* best = nullptr;
  Vector2 bestAt(0.0f);
  for (const Ref<Selectable>& ref : ui_detail::Selectables()) {
    Selectable* s = ref.Get();
    if (!ui_detail::IsCandidate(s)) continue;
    if (root && !ui_detail::IsUnder(s->gameObject(), root)) continue;
    const Vector2 c = ui_detail::ScreenRectOf(s->gameObject()).center();
    // Centres within one pixel count as level. With the best at (300, 500), a widget at (100,
    // 499.5) replaces it for being further left, but one at (100, 498) does not.
    const bool better =
        !best || c.y > bestAt.y + 1.0f || (std::fabs(c.y - bestAt.y) <= 1.0f && c.x < bestAt.x);
    if (better) {
      best = s;
      bestAt = c;
    }
  }
  if (!best) return false;
  best->Select();
  return true;
}

void EventSystem::PushFocusScope(GameObject* root) { ui_detail::F().scopes.emplace_back(root); }

void EventSystem::PopFocusScope(GameObject* root) {
  auto& scopes = ui_detail::F().scopes;
  // Searches from the innermost scope and removes one entry, so scopes may be popped out of order
  // and an unknown root changes nothing.
  for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
    if (it->Get() == root) {
      // A reverse iterator's base() lies one element further on, so stepping once first yields the
      // entry that matched.
      scopes.erase(std::next(it).base());
      return;
    }
}

Selectable* EventSystem::FindSelectable(const Selectable* from, MoveDirection direction) {
  if (!from) return nullptr;
  // Explicit links bypass scope, screen and geometry checks, and a missing or unusable link means
  // no move; there is no fallback to the automatic search.
  if (from->navigation.mode == Navigation::Mode::Explicit) {
    const Navigation& n = from->navigation;
    Selectable* s = direction == MoveDirection::Up     ? n.selectOnUp.Get()
                    : direction == MoveDirection::Down ? n.selectOnDown.Get()
                    : direction == MoveDirection::Left ? n.selectOnLeft.Get()
                                                       : n.selectOnRight.Get();
    return s && s->IsNavigable() ? s : nullptr;
  }
  const Vector2 d = ui_detail::Dir(direction);
  const bool horizontal = d.x != 0.0f;
  const Rect r0 = ui_detail::ScreenRectOf(from->gameObject());
  const Vector2 c0 = r0.center();
  // Ahead in the same row or column first, then anywhere ahead.
  Selectable* inLine = nullptr;
  float inLineAlong = std::numeric_limits<float>::max();
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  Selectable* wrap = nullptr;
  float wrapAlong = 0.0f;
  // One pass gathers three answers: the nearest in line, the best score ahead and the farthest
  // behind in line. The comparisons are strict, so on a tie the earlier entry in the list stays.
  for (const Ref<Selectable>& ref : ui_detail::Selectables()) {
    Selectable* s = ref.Get();
    if (s == from || !ui_detail::IsCandidate(s)) continue;
    const Rect r = ui_detail::ScreenRectOf(s->gameObject());
    const Vector2 v = r.center() - c0;
    const float along = v.x * d.x + v.y * d.y;
    const float side = horizontal ? ui_detail::Gap(r0.y, r0.y + r0.height, r.y, r.y + r.height)
                                  : ui_detail::Gap(r0.x, r0.x + r0.width, r.x, r.x + r.width);
    // Centres within half a pixel along the direction count as neither ahead nor behind, so
    // rounding can't make level widgets reachable.
    if (along > 0.5f) {
      if (side == 0.0f && along < inLineAlong) {
        inLineAlong = along;
        inLine = s;
      }
      // 100 ahead with a side gap of 30 scores 160 and loses to 150 ahead with a gap of 2, which
      // scores 154.
      const float score = along + 2.0f * side;
      if (score < bestScore) {
        bestScore = score;
        best = s;
      }
    } else if (along < -0.5f && side == 0.0f && along < wrapAlong) {
      // along is negative here, so the lowest value is the widget farthest back.
      wrapAlong = along;
      wrap = s;
    }
  }
  // A widget in line wins even when a diagonal one is closer: 400 straight ahead beats a score of
  // 120.
  if (inLine) return inLine;
  if (best) return best;
  return wrapNavigation ? wrap : nullptr;
}

}  // namespace engine
