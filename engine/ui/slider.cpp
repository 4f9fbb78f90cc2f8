/*
 * Pointer, arrow and code changes all end in Set, which cleans the value, then updates the visuals
 * and listeners only if it differs from the stored one. A pointer position becomes a fraction of
 * the bar and then a value; UpdateVisuals goes back from value to fraction to anchors, and a
 * reversed direction flips the fraction both ways. The range may run backwards, with min_ above
 * max_.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

float Slider::Clean(float v) const {
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  // NaN never equals itself, so a stored one would make Set see a change on each call.
  if (std::isnan(v)) v = min_;
  v = Mathf::Clamp(v, lo, hi);
  // In the range 0.5 to 2.5, 2.5 rounds to 3 and is brought back to 2. In 0.2 to 0.8, 0.6 rounds
  // to 1, then floors to 0, and ends at 0.2.
  if (whole_) {
    v = std::round(v);
    // Rounding may leave a fractional range's ends: stay inside.
    if (v < lo) v = std::ceil(lo);
    if (v > hi) v = std::floor(hi);
    if (v < lo) v = lo;  // no whole number in the range
  }
  return v;
}

void Slider::Set(float v, bool notify) {
  const float clean = Clean(v);
  if (clean == value_) return;
  value_ = clean;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetRange(float minValue, float maxValue) {
  min_ = std::isnan(minValue) ? 0.0f : minValue;
  max_ = std::isnan(maxValue) ? min_ : maxValue;
  // If the value stays the same, Set returns early and the handle moves at the next LateUpdate.
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  whole_ = whole;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (min_ == max_) return 0.0f;
  return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(min_, max_, t)); }

void Slider::Step(int steps) {
  // For a range from 10 to 0 the step is 1 and its sign flips: Step(1) takes 5 to 4.
  const float step = whole_ ? 1.0f : std::fabs(max_ - min_) * 0.1f;
  // "Up" is towards maxValue, whichever way round the range is.
  SetValue(value_ + static_cast<float>(steps) * (max_ >= min_ ? step : -step));
}

bool Slider::OnMove(MoveDirection d) {
  const bool alongX = d == MoveDirection::Left || d == MoveDirection::Right;
  if (alongX != horizontal()) return false;
  // The handle moves the way the arrow points.
  const bool towardsEnd = d == MoveDirection::Right || d == MoveDirection::Up;
  // On a right-to-left slider, Right lowers the value, which moves the flipped handle right.
  Step(towardsEnd != reversed() ? 1 : -1);
  // Also true at the end of the range, so the focus does not slip away along the slider's axis.
  return true;
}

void Slider::SetFromPointer(Vector2 screen) {
  const auto* rt = GetComponent<RectTransform>();
  Vector2 local;
  if (!rt || !rt->ScreenToLocal(screen, local)) return;
  const Rect r = rt->rect();
  // The pivot is at 0, so r.x is taken off first: width 200 with a centred pivot has r.x -100, and
  // local.x 50 gives 150 / 200 = 0.75.
  float t = horizontal() ? (r.width > 0.0f ? (local.x - r.x) / r.width : 0.0f)
                         : (r.height > 0.0f ? (local.y - r.y) / r.height : 0.0f);
  t = Mathf::Clamp01(t);
  if (reversed()) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  if (!IsInteractable()) return;
  SetPressed(true);
  ApplyTint();
  SetFromPointer(e.position);
}

void Slider::OnPointerUp(const PointerEventData&) {
  SetPressed(false);
  ApplyTint();
}

void Slider::OnDrag(const PointerEventData& e) {
  // LateUpdate drops the press if the slider is disabled during a drag; it then takes a new press
  // to go on.
  if (IsInteractable() && isPressed()) SetFromPointer(e.position);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (reversed()) t = 1.0f - t;
  const int axis = horizontal() ? 0 : 1;
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 lo(0.0f), hi(1.0f);
    // A right-to-left slider at 0.25 has t 0.75, so its fill spans 0.75 to 1.
    if (reversed())
      lo[axis] = t;
    else
      hi[axis] = t;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 lo(0.0f), hi(1.0f);
    // Equal anchors along the axis leave the handle's length to its sizeDelta; across it, the
    // handle stretches with the bar.
    lo[axis] = hi[axis] = t;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  UpdateVisuals();
}

}  // namespace engine
