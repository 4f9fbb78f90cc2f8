#pragma once
// PlayerProfileWindow: the profile dialog of the menu. One avatar button
// per picture of the menu's `avaterImages` (a click shows it in the preview
// and stores "SELECTED_AVATAR" at once), the name field (24 characters at
// most), the saved language's flag and name, Save and Close.
//
// Save(): a name of fewer than 3 characters (code points, after trimming
// white space) shows "Please enter atleast 3 characters in the Name
// Field!" in red for 1.5 s and stores nothing. Otherwise the name is stored
// as typed and the store saved; "Profile Saved Successfully!" shows in
// yellow for 1.5 s and the dialog closes 1.5 s later. A store write that
// fails is logged and shown in red, and the dialog stays open. Either way
// the menu's profile summary is refreshed.
//
// Messages fade in over 0.3 s, stay, and fade out over 0.3 s (ShowMessage).
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

class MenuManager;

class PlayerProfileWindow final : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerProfileWindow)
 public:
  engine::Ref<MenuManager> _mainMenu;
  std::vector<engine::Ref<engine::Button>> avatarSelectBtns;
  engine::Ref<engine::Image> previewAvatarFrame;
  engine::Ref<engine::InputField> playerNameIF;
  engine::Ref<engine::Image> selectedLanguageCountryFlag;
  engine::Ref<engine::Text> languageName;
  engine::Ref<engine::Text> messageText;

  static constexpr const char* kTooShort = "Please enter atleast 3 characters in the Name Field!";
  static constexpr const char* kSaved = "Profile Saved Successfully!";
  static constexpr float kMessageSeconds = 1.5f;

  void Start() override;
  void OnEnable() override;

  // False when the name was refused or could not be stored.
  bool Save();
  void ExitThisDialog();
  void UpdatePreview();
  void UpdateLanguage();
  void SetupAvatarSelectButtons();

  // `text` faded in on `messageUi` in `color`, kept `stayDuration` seconds
  // and faded out (0.3 s each way).
  static void ShowMessage(engine::Text* messageUi, const std::string& text, engine::Color color,
                          float stayDuration);
  // Code points of `name` without its leading and trailing white space.
  static size_t TrimmedLength(const std::string& name);

 private:
  engine::Routine CloseLater();
};
