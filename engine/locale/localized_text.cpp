/*
 * Ties a Text to a key and writes the formatted string and its alignment whenever something
 * changes. Binding, the setters, enabling and the two localization events all end in Refresh,
 * which works from the stored key, arguments and default text rather than from what the Text
 * shows. Listeners exist only between OnEnable and OnDisable.
 */
#include "engine/locale/localized_text.h"

#include "engine/locale/localization.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Swaps left and right within the same row; centred anchors fall to the default and stay as they
// are.
TextAnchor Mirrored(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
      return TextAnchor::UpperRight;
    case TextAnchor::UpperRight:
      return TextAnchor::UpperLeft;
    case TextAnchor::MiddleLeft:
      return TextAnchor::MiddleRight;
    case TextAnchor::MiddleRight:
      return TextAnchor::MiddleLeft;
    case TextAnchor::LowerLeft:
      return TextAnchor::LowerRight;
    case TextAnchor::LowerRight:
      return TextAnchor::LowerLeft;
    default:
      return a;
  }
}

}  // namespace

LocalizedText* LocalizedText::Bind(Text* text, std::string key, std::vector<std::string> args) {
  if (!text) return nullptr;
  LocalizedText* l = text->GetComponent<LocalizedText>();
  if (!l) {
    // OnEnable renders at once: the default must be known before.
    const std::string original = text->text;
    l = text->gameObject()->AddComponent<LocalizedText>();
    l->defaultText = original;
  }
  // A reused component keeps its earlier defaultText, since the Text may by now show a localized
  // string.
  l->key = std::move(key);
  l->args = std::move(args);
  l->Refresh();
  return l;
}

int LocalizedText::BindTree(GameObject* root, std::string_view prefix) {
  if (!root) return 0;
  const Localization& l = Localization::Instance();
  int bound = 0;
  std::string key(prefix);
  for (Text* text : root->GetComponentsInChildren<Text>(true)) {
    // Cuts the key back to the prefix, dropping the name appended for the previous text.
    key.resize(prefix.size());
    key += text->gameObject()->name();
    if (!l.HasKey(key)) {
      // A generic name ("Text" of a button) is told apart by its parent's.
      const Transform* parent = text->transform()->parent();
      if (!parent) continue;
      key.resize(prefix.size());
      key += parent->gameObject()->name() + " " + text->gameObject()->name();
      if (!l.HasKey(key)) continue;
    }
    Bind(text, key);
    ++bound;
  }
  return bound;
}

void LocalizedText::SetKey(std::string newKey, std::vector<std::string> newArgs) {
  key = std::move(newKey);
  args = std::move(newArgs);
  Refresh();
}

void LocalizedText::SetArgs(std::vector<std::string> newArgs) {
  args = std::move(newArgs);
  Refresh();
}

void LocalizedText::Refresh() {
  Text* text = GetComponent<Text>();
  // A component just added has neither key nor default, so the Text's content isn't wiped before
  // Bind fills them in.
  if (!text || (key.empty() && defaultText.empty())) return;
  const Localization& l = Localization::Instance();
  text->text = l.Format(key, args, defaultText);
  // The alignment is captured once, before any mirroring, and each result is derived from it.
  // UpperLeft therefore gives UpperRight on every right-to-left refresh instead of flipping back
  // on the second.
  if (!runtime_->haveBaseAlignment) {
    runtime_->haveBaseAlignment = true;
    runtime_->baseAlignment = text->alignment;
  }
  text->alignment = mirrorRightToLeft && l.isRightToLeft() ? Mirrored(runtime_->baseAlignment)
                                                           : runtime_->baseAlignment;
}

// Arguments are still filled in, and the captured alignment returns unmirrored.
void LocalizedText::ResetToDefault() {
  Text* text = GetComponent<Text>();
  if (!text) return;
  text->text = Localization::FormatText(defaultText, args);
  if (runtime_->haveBaseAlignment) text->alignment = runtime_->baseAlignment;
}

void LocalizedText::OnEnable() {
  Localization& l = Localization::Instance();
  // The listeners hold a handle instead of a raw pointer and check it on each call, in case the
  // component no longer exists.
  const Ref<LocalizedText> self(this);
  runtime_->languageListener =
      l.onLanguageChanged.AddListener([self](const std::string&, const std::string&) {
        if (LocalizedText* t = self.Get()) t->Refresh();
      });
  runtime_->activeListener = l.onActiveChanged.AddListener([self](bool) {
    if (LocalizedText* t = self.Get()) t->Refresh();
  });
  Refresh();
}

void LocalizedText::OnDisable() {
  Localization& l = Localization::Instance();
  l.onLanguageChanged.RemoveListener(runtime_->languageListener);
  l.onActiveChanged.RemoveListener(runtime_->activeListener);
  runtime_->languageListener = runtime_->activeListener = 0;
}

}  // namespace engine
