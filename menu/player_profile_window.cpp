/*
 * Runs the profile dialog: it reads the stored name, avatar and language into its widgets and
 * writes the player's changes back. Avatar clicks are stored at once, while the name waits for
 * Save, which checks it, stores it and then starts a delayed close. Pictures, flags and the
 * profile summary belong to the MenuManager, so much of the work is skipped when `_mainMenu` is
 * empty.
 */
#include "menu/player_profile_window.h"

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/rich_text.h"
#include "engine/ui/tween.h"
#include "menu/menu_manager.h"

using engine::PlayerPrefs;

// Counts decoded code points, not bytes: " 小明 " decodes to 4, loses a space at each end and gives
// 2, which Save refuses. A name of white space alone gives 0, as `begin` and `end` meet.
size_t PlayerProfileWindow::TrimmedLength(const std::string& name) {
  const std::u32string text = engine::DecodeUtf8(name);
  auto space = [](char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' ||
           c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
  };
  size_t begin = 0, end = text.size();
  while (begin < end && space(text[begin])) ++begin;
  while (end > begin && space(text[end - 1])) --end;
  return end - begin;
}

void PlayerProfileWindow::ShowMessage(engine::Text* messageUi, const std::string& text,
                                      engine::Color color, float stayDuration) {
  if (!messageUi) return;
  messageUi->text = text;
  // Starts fully transparent so that the first fade has something to raise; the caller's alpha is
  // ignored.
  color.a = 0.0f;
  messageUi->color = color;
  // The second fade is started from the first one's completion, through a Ref because the text may
  // be gone by then. With a stay of 1.5 s the message takes about 2.1 s in all.
  engine::Tween::Fade(messageUi, 1.0f, 0.3f)
      .OnComplete([ref = engine::Ref<engine::Text>(messageUi), stayDuration] {
        if (engine::Text* t = ref.Get()) engine::Tween::Fade(t, 0.0f, 0.3f).SetDelay(stayDuration);
      });
}

void PlayerProfileWindow::Start() {
  SetupAvatarSelectButtons();
  UpdatePreview();
  if (engine::InputField* f = playerNameIF.Get(); f && PlayerPrefs::HasKey("PlayerName"))
    f->SetTextWithoutNotify(PlayerPrefs::GetString("PlayerName"));
}

void PlayerProfileWindow::OnEnable() { UpdateLanguage(); }

void PlayerProfileWindow::SetupAvatarSelectButtons() {
  MenuManager* menu = _mainMenu.Get();
  if (!menu) return;
  const engine::Ref<PlayerProfileWindow> self(this);
  for (size_t i = 0; i < avatarSelectBtns.size(); ++i) {
    engine::Button* b = avatarSelectBtns[i].Get();
    // A button without a matching picture gets neither a sprite nor a listener.
    if (!b || i >= menu->avaterImages.size()) continue;
    if (auto* image = b->GetComponent<engine::Image>()) image->sprite = menu->avaterImages[i];
    const int index = static_cast<int>(i);
    b->onClick.AddListener([self, index] {
      PlayerProfileWindow* w = self.Get();
      MenuManager* m = w ? w->_mainMenu.Get() : nullptr;
      // Checked again at click time, because the menu or its picture list may have changed since
      // the button was set up.
      if (!m || index >= static_cast<int>(m->avaterImages.size())) return;
      if (engine::Image* preview = w->previewAvatarFrame.Get())
        preview->sprite = m->avaterImages[static_cast<size_t>(index)];
      if (PlayerPrefs::SetInt("SELECTED_AVATAR", index)) PlayerPrefs::Save();
      m->UpdateProfile();
    });
  }
}

// With no stored avatar, or one outside the list, the preview keeps its present picture.
void PlayerProfileWindow::UpdatePreview() {
  MenuManager* menu = _mainMenu.Get();
  engine::Image* preview = previewAvatarFrame.Get();
  if (!menu || !preview || !PlayerPrefs::HasKey("SELECTED_AVATAR")) return;
  const int i = menu->SelectedAvatar();
  if (i >= 0 && i < static_cast<int>(menu->avaterImages.size()))
    preview->sprite = menu->avaterImages[static_cast<size_t>(i)];
}

void PlayerProfileWindow::UpdateLanguage() {
  MenuManager* menu = _mainMenu.Get();
  if (!menu) return;
  const int language = MenuManager::SavedLanguage();
  if (engine::Image* flag = selectedLanguageCountryFlag.Get()) {
    flag->sprite = menu->GetCountryFlag(language);
    // An Image without a sprite would draw as a plain rectangle, so the flag is hidden when the
    // language has none.
    flag->SetEnabled(flag->sprite != nullptr);
  }
  if (engine::Text* t = languageName.Get()) t->text = MenuManager::ProfileLanguageName(language);
}

bool PlayerProfileWindow::Save() {
  engine::InputField* field = playerNameIF.Get();
  // A missing field counts as an empty name and so ends in the "too short" message.
  const std::string name = field ? field->text() : std::string();
  bool saved = false;
  if (TrimmedLength(name) < 3) {
    ShowMessage(messageText.Get(), kTooShort, {1.0f, 0.0f, 0.0f, 1.0f}, kMessageSeconds);
  } else if (!PlayerPrefs::SetString("PlayerName", name)) {
    // The player is told "saved" only when it was: the dialog stays open.
    engine::Log::Error("The profile name could not be stored; the profile dialog stays open");
    ShowMessage(messageText.Get(), "Profile could not be saved!", {1.0f, 0.0f, 0.0f, 1.0f},
                kMessageSeconds);
  } else {
    PlayerPrefs::Save();
    ShowMessage(messageText.Get(), kSaved, {1.0f, 0.92f, 0.016f, 1.0f}, kMessageSeconds);
    StartCoroutine(CloseLater());
    saved = true;
  }
  if (MenuManager* menu = _mainMenu.Get()) menu->UpdateProfile();
  return saved;
}

// Waits as a coroutine, so Save returns at once and the success message can be read before the
// dialog goes.
engine::Routine PlayerProfileWindow::CloseLater() {
  co_await engine::WaitForSeconds(kMessageSeconds);
  ExitThisDialog();
}

// Closing goes through the menu when it knows the panel; otherwise the dialog just hides its own
// object.
void PlayerProfileWindow::ExitThisDialog() {
  if (MenuManager* menu = _mainMenu.Get())
    if (menu->profileWindowPanel) {
      menu->CloseProfileWindow();
      return;
    }
  gameObject()->SetActive(false);
}
