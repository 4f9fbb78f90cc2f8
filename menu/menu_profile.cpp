// The profile summary and the profile dialog's opening (MenuManager).
#include "engine/prefs/player_prefs.h"
#include "engine/render/rich_text.h"
#include "engine/ui/event_system.h"
#include "menu/menu_manager.h"
#include "menu/player_profile_window.h"
#include "shell/save/save_data.h"

using engine::PlayerPrefs;

int MenuManager::SavedLanguage() { return static_cast<int>(SaveData::Instance().language); }

std::string MenuManager::ProfileLanguageName(int language) {
  // The game stands for Hindi by the language value Unknown.
  if (language == static_cast<int>(Language::Unknown)) return "HINDI";
  return std::string(LanguageName(static_cast<Language>(language)));
}

// The first entry with this language wins. Without a match the result is null, which UpdateProfile
// turns into a hidden flag image.
engine::SpritePtr MenuManager::GetCountryFlag(int language) const {
  for (const CountryLanguage& l : languages)
    if (l.language == language) return l.flag;
  return nullptr;
}

// A stored index outside the avatar list counts as 0: with six avatars, both 6 and -1 give 0. An
// empty list also gives 0, so a caller must rule that out before indexing, as UpdateProfile does.
int MenuManager::SelectedAvatar() const {
  const int stored = PlayerPrefs::GetInt("SELECTED_AVATAR", 0);
  return stored >= 0 && stored < static_cast<int>(avaterImages.size()) ? stored : 0;
}

void MenuManager::UpdateProfile() {
  if (engine::Text* t = playerNameText.Get()) {
    // The name as typed: it never opens a rich-text tag.
    t->supportRichText = false;
    t->text = PlayerPrefs::HasKey("PlayerName") ? PlayerPrefs::GetString("PlayerName") : "(玩家)";
  }
  if (engine::Image* avatar = playerAvatarImage.Get(); avatar && !avaterImages.empty())
    avatar->sprite = avaterImages[static_cast<size_t>(SelectedAvatar())];
  const int language = SavedLanguage();
  if (engine::Image* flag = selectedCountryFlag.Get()) {
    flag->sprite = GetCountryFlag(language);
    flag->SetEnabled(flag->sprite != nullptr);
  }
  if (engine::Text* t = selectedLanguage.Get()) t->text = ProfileLanguageName(language);
}

void MenuManager::ShowProfileSelectPanel() {
  if (PlayerPrefs::GetInt("ASKED_FOR_PROFILE_SET", 0) == 1) return;
  OpenProfileWindow();
  // Saved at once, so that later calls return at the check above, also after a restart.
  PlayerPrefs::SetInt("ASKED_FOR_PROFILE_SET", 1);
  PlayerPrefs::Save();
}

// A window that is already open is left alone, because a second PushFocusScope would have no
// matching pop: CloseProfileWindow pops one scope per closing.
void MenuManager::OpenProfileWindow() {
  engine::GameObject* panel = profileWindowPanel.Get();
  if (!panel || panel->activeSelf()) return;
  panel->SetActive(true);
  engine::EventSystem::PushFocusScope(panel);
  engine::EventSystem::SelectFirst(panel);
}

void MenuManager::CloseProfileWindow() {
  engine::GameObject* panel = profileWindowPanel.Get();
  if (!panel || !panel->activeSelf()) return;
  // The scope is popped while the panel is still active, the reverse of the opening order.
  engine::EventSystem::PopFocusScope(panel);
  panel->SetActive(false);
  focusedState_ = -1;
  FocusScreen();
}
