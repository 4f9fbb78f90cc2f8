#pragma once
// A value between minValue and maxValue picked along a bar: a pointer that
// goes down on it or drags it sets the value from its position; while it has
// the focus, the arrows along its direction step it (by 1 with wholeNumbers,
// otherwise by a tenth of the range) and the arrows across move the focus.
// The value is clamped to the range (NaN reads minValue) and rounded to a
// whole number with wholeNumbers; onValueChanged is called when it changes.
//
// fillRect (the filled part) and handleRect (the knob) are laid out along
// the slider's own rectangle: their anchors are set each frame.
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IDragHandler {
  ENGINE_COMPONENT(Slider)
 public:
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Changing the range or wholeNumbers re-clamps the value (listeners told).
  void SetRange(float minValue, float maxValue);
  void SetWholeNumbers(bool whole);

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // Where the value lies in the range, 0..1 (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  // One arrow press: `steps` steps up (negative: down).
  void Step(int steps);

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  bool OnMove(MoveDirection d) override;
  void LateUpdate() override;

 private:
  float Clean(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(Vector2 screen);
  void UpdateVisuals();
  bool horizontal() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  }
  bool reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  }
  float min_ = 0.0f, max_ = 1.0f;
  bool whole_ = false;
  float value_ = 0.0f;
};

}  // namespace engine
