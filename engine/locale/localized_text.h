#pragma once
// LocalizedText: binds the Text on its object to a text key. While enabled
// it shows Localization::Format(key, args) in the current language and
// re-renders whenever the language or the active flag changes, so a screen
// switches language without being rebuilt. A hidden text catches up when it
// is shown again.
//
// `defaultText` is the unlocalized text: shown when no table has the key,
// and put back by ResetToDefault(). In a right-to-left language a left or
// right alignment is mirrored (`mirrorRightToLeft`).
//
//   engine::LocalizedText::Bind(label, "menu.career");
//   engine::LocalizedText::Bind(lapText, "hud.lap", {"1", "3"});
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Text;

class LocalizedText final : public Behaviour {
  ENGINE_COMPONENT(LocalizedText)
 public:
  std::string key;
  std::vector<std::string> args;  // "{0}", "{1}", ... of the text
  std::string defaultText;
  bool mirrorRightToLeft = true;

  // Adds a LocalizedText to `text`'s object (or reuses the one there) bound
  // to `key`; its default text is the text's current text. Shows the
  // localized text at once.
  static LocalizedText* Bind(Text* text, std::string key, std::vector<std::string> args = {});
  // Binds every Text under `root` (inactive ones too) whose object name,
  // after `prefix`, is a key of the default table ("menu." + "Quit Button
  // Label"), or else whose parent's name, a space and its own name is
  // ("race." + "Exit Button" + " " + "Text"): a screen built in code gets
  // its texts from the tables by the names its widgets already have.
  // Returns how many were bound.
  static int BindTree(GameObject* root, std::string_view prefix);

  // Changes the key or the arguments and re-renders.
  void SetKey(std::string newKey, std::vector<std::string> newArgs = {});
  void SetArgs(std::vector<std::string> newArgs);
  // Writes the localized text into the Text now.
  void Refresh();
  // Puts the Text back to `defaultText` (until the next change or Refresh).
  void ResetToDefault();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Runtime {
    int languageListener = 0, activeListener = 0;
    bool haveBaseAlignment = false;
    TextAnchor baseAlignment = TextAnchor::UpperLeft;
  };
  NotCopied<Runtime> runtime_;
};

}  // namespace engine
