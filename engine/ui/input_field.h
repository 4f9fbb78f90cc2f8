#pragma once
// A one-line text box. A tap, or Enter / A while it has the focus, starts
// editing (the field takes the focus): the platform's text input opens (an input method's window
// next to the field, so Chinese can be typed), typed and committed text goes in at the caret, and
// an input method's unfinished text shows at the caret until it is committed. Editing works in code
// points, never bytes: the caret moves, Backspace and Delete remove, and characterLimit counts, one
// character (code point) at a time.
//
// While editing: Left / Right move the caret, Home / End jump, Backspace and
// Delete remove (held, they repeat), Enter ends editing (onSubmit, then
// onEndEdit), Escape puts back the text it had when editing began and ends
// editing (onEndEdit), Up / Down end editing and move the focus. Losing the
// focus or being disabled ends editing too. Line breaks and other control
// characters are not taken.
//
// textComponent shows the text (rich-text tags are shown as typed);
// placeholder shows while the text and the composition are empty; a caret
// child ("Caret") is made under the text and blinks while editing.
#include <string>

#include "engine/input/key_code.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Image;

class InputField final : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(InputField)
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // code points; 0: no limit
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit), the caret at its end; listeners are
  // told when it changes.
  void SetText(std::string_view utf8);
  void SetTextWithoutNotify(std::string_view utf8);

  bool isFocused() const { return editing_; }
  // Caret position in code points, 0..length.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  int length() const { return static_cast<int>(chars_.size()); }

  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(const PointerEventData& e) override;
  void OnSubmit() override;
  bool OnMove(MoveDirection d) override;
  bool OnCancel() override;
  void OnDeselect() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Insert(std::u32string_view typed);
  void Erase(int from, int count);
  void Changed();
  void Show();
  void EndEdit(bool submit);
  bool Repeats(KeyCode key);

  std::u32string chars_;
  std::string text_;
  std::u32string original_;
  int caret_ = 0;
  bool editing_ = false;
  KeyCode heldKey_ = KeyCode::None;
  double nextRepeat_ = 0.0;
  double caretBlinkStart_ = 0.0;
  Ref<Image> caretImage_;
};

}  // namespace engine
