#pragma once
// A button showing one of its options; a tap (or Enter / A with the focus)
// opens a list of the options over everything else, below the dropdown (or
// above it when there is no room below), styled from the UI theme. Picking
// an option (tap, or arrows then Enter / A) sets `value`, calls
// onValueChanged when it changed, and closes the list; a tap outside the
// list, or Escape / B, closes it without a change. While the list is open
// the arrows stay inside it and the list scrolls to keep the focused option
// in sight.
//
// Objects made while open, for tests and screens: "<name> List" (the list
// panel), "<name> Item <i>" (each option, with a Text child), "<name>
// Blocker" (the full-screen catcher behind the list).
#include <string>
#include <vector>

#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Dropdown final : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(Dropdown)
 public:
  struct OptionData {
    std::string text;
  };
  std::vector<OptionData> options;
  Ref<Text> captionText;     // shows the chosen option's text
  float itemHeight = 44.0f;  // canvas units
  float maxListHeight = 264.0f;
  UiEvent<int> onValueChanged;

  int value() const { return value_; }
  // Clamped to the options (-1 when there are none); the caption follows.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();

  bool isExpanded() const;
  void Show();
  void Hide();

  void OnPointerClick(const PointerEventData& e) override;
  void OnSubmit() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class DropdownItem;
  void Set(int v, bool notify);
  void Pick(int index);
  int value_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
  bool focusWasInUse_ = false;
};

// One option of an open dropdown list (made by Dropdown::Show).
class DropdownItem final : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(DropdownItem)
 public:
  Ref<Dropdown> dropdown;
  int index = 0;
  void OnPointerClick(const PointerEventData& e) override;
  void OnSubmit() override;
  bool OnCancel() override;
};

}  // namespace engine
