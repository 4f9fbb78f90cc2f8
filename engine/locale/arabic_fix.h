#pragma once
// The Arabic fix of a text, and the two components that apply it.
//
// Joining forms and right-to-left order are the text layout's own work
// (engine/render/text_shaping.h): every text with Arabic letters is shaped
// when it is laid out. What is left to fix in the text itself is what the
// game chooses per text: whether diacritics (tashkeel) are shown, and
// whether digits are written as Arabic-Indic digits (U+0660..U+0669).
//
//   FixArabicText  after 0.1 s of real time, when `fixAtStart`, it has a
//                  text and the language is Arabic, rewrites its text in
//                  that form (Fix() does it at once).
//   ArabicFixAdon  when enabled in Arabic: after 0.1 s of real time, if the
//                  language is still Arabic and its object has no
//                  FixArabicText, adds one. When enabled in another
//                  language, its object's LocalizedText is rendered again
//                  from its key (undoing a fix made in Arabic).
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace engine {

class Text;

// `text` with diacritics removed unless `tashkeel`, and ASCII digits as
// Arabic-Indic digits when `hinduNumbers`. Rich-text tags are left as they
// are (their digits too).
std::string FixArabic(std::string_view text, bool tashkeel, bool hinduNumbers);

// Whether the current language is Arabic.
bool IsArabicLanguage();

class FixArabicText final : public Behaviour {
  ENGINE_COMPONENT(FixArabicText)
 public:
  Ref<Text> textComponent;  // null: the Text on this object
  bool tashkeel = true;
  bool hinduNumbers = true;
  bool fixAtStart = true;
  float delayFixTime = 0.5f;  // kept for the scene data; not used

  void Start() override;
  // Rewrites the text now when the language is Arabic.
  void Fix();

 private:
  Routine FixAfterDelay();
};

class ArabicFixAdon final : public Behaviour {
  ENGINE_COMPONENT(ArabicFixAdon)
 public:
  void OnEnable() override;

 private:
  Routine AddFixLater();
};

}  // namespace engine
