/*
 * Keeps an editable line of text as code points and mirrors it as UTF-8 for readers and listeners.
 * Activation takes the focus, saves the present text and opens the platform's text input; Update
 * then turns keys and typed input into Insert, Erase and caret moves, and Show redraws text,
 * placeholder and caret. Editing stops through EndEdit, which does nothing when no edit is
 * running, so overlapping triggers raise the end events once. The caret must stay within the code
 * points, because Show inserts the composition at that index.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/rich_text.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

constexpr double kRepeatDelay = 0.4;
constexpr double kRepeatEvery = 0.05;
constexpr double kBlink = 0.5;

bool Takes(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

}  // namespace

void InputField::SetText(std::string_view utf8) {
  // Compared after filtering and cutting, so input that comes out as the present text raises no
  // event, though the caret still goes to the end.
  const std::string before = text_;
  SetTextWithoutNotify(utf8);
  if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view utf8) {
  std::u32string all = DecodeUtf8(utf8);
  // Dropped before the limit is applied, so control characters use up no room: with a limit of 3,
  // "a", a tab and "bcd" give "abc".
  std::erase_if(all, [](char32_t c) { return !Takes(c); });
  if (characterLimit > 0 && static_cast<int>(all.size()) > characterLimit)
    all.resize(static_cast<size_t>(characterLimit));
  chars_ = std::move(all);
  text_ = EncodeUtf8(chars_);
  caret_ = length();
  Show();
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, length());
  caretBlinkStart_ = Time::unscaledTime;
  Show();
}

// Last step of an edit: callers have already moved caret_ to fit the new chars_. Listeners come
// last, so they find text_ and the display up to date.
void InputField::Changed() {
  text_ = EncodeUtf8(chars_);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::Insert(std::u32string_view typed) {
  std::u32string take;
  for (char32_t c : typed)
    if (Takes(c)) take.push_back(c);
  if (characterLimit > 0) {
    // With a limit of 10 and 8 characters present, 5 typed ones are cut to the first 2. The max
    // matters when the limit was lowered below the present length.
    const int room = std::max(0, characterLimit - length());
    if (static_cast<int>(take.size()) > room) take.resize(static_cast<size_t>(room));
  }
  if (take.empty()) return;
  chars_.insert(static_cast<size_t>(caret_), take);
  caret_ += static_cast<int>(take.size());
  caretBlinkStart_ = Time::unscaledTime;
  Changed();
}

void InputField::Erase(int from, int count) {
  from = std::clamp(from, 0, length());
  // Delete at the end of the text comes down to a count of 0 here and raises no event.
  count = std::clamp(count, 0, length() - from);
  if (count == 0) return;
  chars_.erase(static_cast<size_t>(from), static_cast<size_t>(count));
  // Fits both keys: Backspace passes caret_ - 1, so the caret steps back; Delete passes caret_, so
  // it stays.
  caret_ = from;
  caretBlinkStart_ = Time::unscaledTime;
  Changed();
}

void InputField::ActivateInputField() {
  if (editing_ || !isActiveAndEnabled() || !IsInteractable()) return;
  // The field takes the focus, so Enter and Escape reach it.
  if (!isSelected()) Select();
  editing_ = true;
  original_ = chars_;
  caret_ = length();
  caretBlinkStart_ = Time::unscaledTime;
  const Rect r = ui_detail::ScreenRectOf(gameObject());
  Input::StartTextInput(r.min(), r.size());
  Show();
}

void InputField::DeactivateInputField() { EndEdit(false); }

void InputField::EndEdit(bool submit) {
  if (!editing_) return;
  // Cleared before listeners run, so one that ends the edit again, say by moving the focus,
  // returns at the check above.
  editing_ = false;
  heldKey_ = KeyCode::None;
  Input::StopTextInput();
  Show();
  // An onSubmit listener may destroy the field, so the reference is tested before onEndEdit is
  // touched.
  Ref<InputField> self(this);
  if (submit) onSubmit.Invoke(text_);
  if (self) onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) ActivateInputField();
}

void InputField::OnSubmit() {
  if (editing_)
    EndEdit(true);
  else
    ActivateInputField();
}

bool InputField::OnMove(MoveDirection d) {
  if (!editing_) return false;
  // The caret's keys are read in Update (they repeat there); here only the
  // moves that leave the field.
  if (d == MoveDirection::Left || d == MoveDirection::Right) return true;
  // Up and Down: returning false leaves the move unhandled, so the focus can go on to another
  // widget.
  EndEdit(false);
  return false;
}

bool InputField::OnCancel() {
  if (!editing_) return false;
  const bool changed = chars_ != original_;
  chars_ = original_;
  caret_ = length();
  text_ = EncodeUtf8(chars_);
  if (changed) onValueChanged.Invoke(text_);
  EndEdit(false);
  return true;
}

void InputField::OnDeselect() { EndEdit(false); }

void InputField::OnDisable() {
  EndEdit(false);
  Selectable::OnDisable();
}

// A key that went down this frame, or is held and due to repeat.
bool InputField::Repeats(KeyCode key) {
  if (Input::GetKeyDown(key)) {
    // One key repeats at a time; a newer press takes over.
    heldKey_ = key;
    nextRepeat_ = Time::unscaledTime + kRepeatDelay;
    return true;
  }
  if (heldKey_ != key) return false;
  if (!Input::GetKey(key)) {
    heldKey_ = KeyCode::None;
    return false;
  }
  if (Time::unscaledTime + 1e-6 < nextRepeat_) return false;
  // Counted from now, not from the moment that was due, so a slow frame yields one repeat rather
  // than a burst.
  nextRepeat_ = Time::unscaledTime + kRepeatEvery;
  return true;
}

void InputField::Update() {
  if (!editing_) return;
  if (!IsInteractable()) {
    EndEdit(false);
    return;
  }
  // An input method composing takes the editing keys itself.
  const bool composing = !Input::compositionString().empty();
  if (!composing) {
    // Repeats is asked first, so the key's timing is kept even with the caret at 0.
    if (Repeats(KeyCode::Backspace) && caret_ > 0) Erase(caret_ - 1, 1);
    if (Repeats(KeyCode::Delete)) Erase(caret_, 1);
    if (Repeats(KeyCode::LeftArrow)) SetCaretPosition(caret_ - 1);
    if (Repeats(KeyCode::RightArrow)) SetCaretPosition(caret_ + 1);
    if (Input::GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
    if (Input::GetKeyDown(KeyCode::End)) SetCaretPosition(length());
  }
  if (const std::string& typed = Input::inputString(); !typed.empty()) Insert(DecodeUtf8(typed));
  Show();
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (editing_ && !isSelected()) EndEdit(false);
  Show();
}

void InputField::Show() {
  const std::u32string composition =
      editing_ ? DecodeUtf8(Input::compositionString()) : std::u32string();
  Text* t = textComponent.Get();
  if (t) {
    t->supportRichText = false;
    std::u32string shown = chars_;
    // Goes into a copy: unfinished text stays out of chars_ and text_, and so out of the limit.
    shown.insert(static_cast<size_t>(caret_), composition);
    t->text = EncodeUtf8(shown);
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(chars_.empty() && composition.empty());
  if (!t) return;
  Image* caret = caretImage_.Get();
  // Made on the first edit and anchored to the text's left edge, from which the x set below is
  // measured.
  if (!caret && editing_) {
    auto* go = GameObject::Create("Caret");
    go->transform()->SetParent(t->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = {0.0f, 0.1f};
    rt->anchorMax = {0.0f, 0.9f};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {2.0f, 0.0f};
    caret = go->AddComponent<Image>();
    caret->raycastTarget = false;
    caret->color = t->color;
    caretImage_ = caret;
  }
  if (!caret) return;
  const double since = Time::unscaledTime - caretBlinkStart_;
  // Even half-seconds show the caret: 0.3 s gives 0, on; 0.7 s gives 1, off. Restarting the blink
  // therefore shows it at once after a move.
  const bool on = editing_ && static_cast<long long>(since / kBlink) % 2 == 0;
  caret->SetEnabled(on);
  if (!editing_) return;
  // The caret sits after the text before it (and the composition's caret).
  const int cursor =
      caret_ + std::clamp(Input::compositionCursor(), 0, static_cast<int>(composition.size()));
  FontPtr f = t->font ? t->font : Font::Default();
  const Rect box = t->rect();
  float x = 0.0f, total = 0.0f;
  if (f) {
    const TextSettings s = t->settings(1.0f);
    std::u32string all = chars_;
    all.insert(static_cast<size_t>(caret_), composition);
    x = MeasureText(*f, EncodeUtf8(all.substr(0, static_cast<size_t>(cursor))), s).x;
    total = MeasureText(*f, EncodeUtf8(all), s).x;
  }
  // Alignment values run left, centre, right in threes. In a box 200 wide, centred text 80 wide
  // starts at 60; with 30 of it before the cursor, the caret goes to 90.
  const int column = static_cast<int>(t->alignment) % 3;
  const float start = column == 0   ? 0.0f
                      : column == 1 ? (box.width - total) * 0.5f
                                    : box.width - total;
  caret->GetComponent<RectTransform>()->anchoredPosition = {start + x, 0.0f};
}

}  // namespace engine
