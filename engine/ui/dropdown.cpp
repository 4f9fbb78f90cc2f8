/*
 * Runs a drop-down choice whose list exists only while it is open. Show builds a full-canvas
 * blocker and a scrolling list under the root canvas, then traps the focus in the list; Hide
 * undoes this and settles where the focus goes. Items report back through Pick, which stores the
 * value through Set and then closes. The value changes in Set alone, so clamping, the caption and
 * the change event stay in step. list_ and blocker_ are the link between Show and Hide, and
 * disabling the dropdown also goes through Hide.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_theme.h"

namespace engine {
namespace {

GameObject* Child(GameObject* parent, const std::string& name) {
  auto* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->AddComponent<RectTransform>();
  return go;
}

}  // namespace

void Dropdown::Set(int v, bool notify) {
  const int n = static_cast<int>(options.size());
  // With three options, 7 becomes 2 and -4 becomes 0; with none, the value is -1.
  const int clean = n == 0 ? -1 : std::clamp(v, 0, n - 1);
  const bool changed = clean != value_;
  value_ = clean;
  // The caption is refreshed even when the value is unchanged, since the option's text may differ,
  // and before listeners run.
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t});
  // After ClearOptions the value is -1, so the first option added becomes the choice, without an
  // event.
  Set(value_ < 0 ? 0 : value_, false);
}

void Dropdown::ClearOptions() {
  options.clear();
  Set(-1, false);
}

void Dropdown::RefreshShownValue() {
  if (Text* t = captionText.Get())
    t->text = value_ >= 0 && value_ < static_cast<int>(options.size())
                  ? options[static_cast<size_t>(value_)].text
                  : std::string();
}

bool Dropdown::isExpanded() const {
  const GameObject* l = list_.Get();
  return l && l->activeSelf() && !l->IsDestroying();
}

void Dropdown::Show() {
  // A second list is refused while one is open, and the check for empty options guarantees that
  // the first item focused below exists.
  if (isExpanded() || !isActiveAndEnabled() || !IsInteractable() || options.empty()) return;
  Canvas* canvas = Canvas::RootOf(gameObject());
  if (!canvas) return;
  const UiTheme& theme = UiTheme::Current();
  GameObject* root = canvas->gameObject();
  const std::string& name = gameObject()->name();

  // Behind the list: a clear panel over the whole canvas that closes it.
  GameObject* blocker = Child(root, name + " Blocker");
  blocker->GetComponent<RectTransform>()->StretchToParent();
  blocker->AddComponent<Image>()->color = {0, 0, 0, 0};
  auto* close = blocker->AddComponent<Button>();
  close->navigation.mode = Navigation::Mode::None;
  // The listener holds a Ref and tests it on the tap, because the dropdown may be gone by then.
  Ref<Dropdown> self(this);
  close->onClick.AddListener([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  });
  blocker_ = blocker;

  // The list, under the dropdown or over it when there is no room below.
  Vector2 corners[4];
  GetComponent<RectTransform>()->GetCanvasCorners(corners);
  // Takes the box round the four corners, so a rotated dropdown still gets an upright list.
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  const int n = static_cast<int>(options.size());
  const float contentHeight = itemHeight * static_cast<float>(n);
  const float height = std::min(contentHeight, maxListHeight);
  // Opens below when it fits there or when neither side has room. With lo.y = 100, hi.y = 144, a
  // height of 264 and a canvas 1080 high, below would end at -164 and above ends at 408, so it
  // opens above.
  const bool below = lo.y - height >= 0.0f || hi.y + height > canvas->size().y;
  // Made after the blocker: later siblings lie on top, so taps on options reach the list first.
  GameObject* list = Child(root, name + " List");
  auto* lrt = list->GetComponent<RectTransform>();
  // Anchored to the canvas origin, so anchoredPosition is in plain canvas coordinates; the pivot
  // pins the edge that touches the dropdown.
  lrt->anchorMin = lrt->anchorMax = Vector2(0.0f);
  lrt->pivot = below ? Vector2(0.0f, 1.0f) : Vector2(0.0f, 0.0f);
  lrt->anchoredPosition = below ? Vector2(lo.x, lo.y) : Vector2(lo.x, hi.y);
  lrt->sizeDelta = {hi.x - lo.x, height};
  list->AddComponent<Image>()->color = theme.color("listBackground");
  list->AddComponent<RectMask>();
  auto* scroll = list->AddComponent<ScrollRect>();
  GameObject* content = Child(list, name + " Content");
  auto* crt = content->GetComponent<RectTransform>();
  crt->anchorMin = {0.0f, 1.0f};
  crt->anchorMax = {1.0f, 1.0f};
  crt->pivot = {0.0f, 1.0f};
  // The content keeps its full height while the list is capped: ten items of 44 make 440, leaving
  // 176 to scroll in a list of 264.
  crt->sizeDelta = {0.0f, contentHeight};
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->childControlWidth = column->childForceExpandWidth = true;
  scroll->content = crt;
  scroll->scrollSensitivity = itemHeight;

  const Text* caption = captionText.Get();
  const float fontSize = caption ? caption->fontSize : theme.fontSize("body");
  GameObject* current = nullptr;
  for (int i = 0; i < n; ++i) {
    GameObject* item = Child(content, name + " Item " + std::to_string(i));
    item->GetComponent<RectTransform>()->sizeDelta = {0.0f, itemHeight};
    auto* bg = item->AddComponent<Image>();
    bg->color = i == value_ ? theme.color("listItemSelected") : Color{0, 0, 0, 0};
    auto* it = item->AddComponent<DropdownItem>();
    it->dropdown = this;
    it->index = i;
    it->colors.selectedColor = {1.0f, 1.0f, 1.0f, 1.0f};
    GameObject* label = Child(item, name + " Item " + std::to_string(i) + " Label");
    auto* lr = label->GetComponent<RectTransform>();
    lr->StretchToParent();
    lr->sizeDelta = {-2.0f * theme.space("padding"), 0.0f};
    auto* text = label->AddComponent<Text>();
    text->text = options[static_cast<size_t>(i)].text;
    text->fontSize = fontSize;
    text->color = theme.color("text");
    text->alignment = TextAnchor::MiddleLeft;
    text->supportRichText = false;
    if (caption) text->font = caption->font;
    if (i == value_) current = item;
  }
  list_ = list;
  // Items need their final positions before ScrollToShow below measures the focused one.
  column->LayoutNow();
  // Arrows stay in the list; the chosen option has the focus, so Escape
  // and Enter reach the list whether or not a keyboard was in use.
  focusWasInUse_ = EventSystem::currentSelectedGameObject() != nullptr;
  EventSystem::PushFocusScope(list);
  // options is public and can be edited without Set, so value_ may match no item; the first one
  // then takes the focus.
  EventSystem::SetSelectedGameObject(current ? current
                                             : content->transform()->children()[0]->gameObject());
  if (GameObject* sel = EventSystem::currentSelectedGameObject()) scroll->ScrollToShow(sel);
}

void Dropdown::Hide() {
  GameObject* list = list_.Get();
  GameObject* blocker = blocker_.Get();
  // OnDisable calls this with nothing open too; returning here leaves the focus alone.
  if (!list && !blocker) return;
  if (list) {
    EventSystem::PopFocusScope(list);
    list->SetActive(false);
    Destroy(list);
  }
  if (blocker) {
    blocker->SetActive(false);
    Destroy(blocker);
  }
  // Cleared before the focus moves, so callbacks from that change find the dropdown closed.
  list_ = nullptr;
  blocker_ = nullptr;
  // A focus that was in use returns to the dropdown. If the dropdown is disabled it can't take it,
  // and ProcessFocus drops the stale one. If nothing was focused at opening, nothing is
  // afterwards.
  if (focusWasInUse_ && isActiveAndEnabled())
    Select();
  else if (!focusWasInUse_)
    EventSystem::SetSelectedGameObject(nullptr);
}

void Dropdown::Pick(int index) {
  // Listeners of onValueChanged run while the list is still open.
  Set(index, true);
  Hide();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) Show();
}

void Dropdown::OnSubmit() {
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::LateUpdate() {
  Selectable::LateUpdate();
  // Polled, since interactability can change without a call to the dropdown.
  if (isExpanded() && !IsInteractable()) Hide();
}

void DropdownItem::OnPointerClick(const PointerEventData&) {
  if (Dropdown* d = dropdown.Get()) d->Pick(index);
}

void DropdownItem::OnSubmit() {
  if (Dropdown* d = dropdown.Get()) d->Pick(index);
}

bool DropdownItem::OnCancel() {
  if (Dropdown* d = dropdown.Get()) d->Hide();
  // Marks the cancel as taken, so ProcessFocus doesn't raise onBack as well.
  return true;
}

}  // namespace engine
