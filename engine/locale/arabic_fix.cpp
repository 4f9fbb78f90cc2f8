/*
 * Rewrites a string code point by code point for Arabic display and decides when a text component
 * receives that rewrite. ArabicFixAdon waits, then may add a FixArabicText, whose Start begins a
 * wait of its own before Fix runs. The language is tested again after the waits, because it can
 * change while a coroutine is suspended.
 */
#include "engine/locale/arabic_fix.h"

#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/render/rich_text.h"
#include "engine/routines/routine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Arabic diacritics: the harakat, tanween, shadda, sukun and the small
// letters above and below (U+064B..U+065F), and the superscript alef.
bool IsTashkeel(char32_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

}  // namespace

std::string FixArabic(std::string_view text, bool tashkeel, bool hinduNumbers) {
  const std::u32string in = DecodeUtf8(text);
  std::u32string out;
  out.reserve(in.size());
  bool inTag = false;
  for (char32_t c : in) {
    // Digits inside a tag (<size=40>) belong to the markup.
    if (c == U'<') inTag = true;
    // The brackets are copied along with the tag, and a "<" that is never closed leaves the rest
    // of the text unchanged.
    if (inTag) {
      out.push_back(c);
      if (c == U'>') inTag = false;
      continue;
    }
    if (!tashkeel && IsTashkeel(c)) continue;
    // '7' becomes 0x0660 + 7 = U+0667. Converted digits fall outside '0'..'9', so a second pass
    // leaves them alone.
    if (hinduNumbers && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
    out.push_back(c);
  }
  return EncodeUtf8(out);
}

bool IsArabicLanguage() { return Localization::Instance().currentLanguage() == "Arabic"; }

void FixArabicText::Start() { StartCoroutine(FixAfterDelay()); }

Routine FixArabicText::FixAfterDelay() {
  co_await WaitForSecondsRealtime(0.1f);
  if (fixAtStart) Fix();
}

void FixArabicText::Fix() {
  Text* text = textComponent ? textComponent.Get() : GetComponent<Text>();
  if (!text || text->text.empty() || !IsArabicLanguage()) return;
  // Overwrites the text in place, so removed diacritics can't be recovered from the component
  // itself.
  text->text = FixArabic(text->text, tashkeel, hinduNumbers);
}

void ArabicFixAdon::OnEnable() {
  if (IsArabicLanguage()) {
    StartCoroutine(AddFixLater());
    return;
  }
  if (LocalizedText* localized = GetComponent<LocalizedText>()) localized->Refresh();
}

Routine ArabicFixAdon::AddFixLater() {
  co_await WaitForSecondsRealtime(0.1f);
  if (IsArabicLanguage() && !GetComponent<FixArabicText>())
    gameObject()->AddComponent<FixArabicText>();
}

}  // namespace engine
