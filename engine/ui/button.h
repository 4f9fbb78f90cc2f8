#pragma once
// A push button: onPress when a pointer goes down on it, onRelease when that
// pointer is let go, onClick when it is let go over the button. All three
// only while the button is interactable. With the focus, Enter or the
// controller's A clicks it.
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button final : public Selectable,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
  ENGINE_COMPONENT(Button)
 public:
  UiEvent<> onClick;
  UiEvent<> onPress;
  UiEvent<> onRelease;

  // Clicks from code (a key bound to the button): onClick when interactable.
  void Click();
  // Enter or the controller's A while it has the focus: Click().
  void OnSubmit() override;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
