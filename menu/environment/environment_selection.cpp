/*
 * Fills the environment panel from stored progress and passes the player's choice to GameManager.
 * On enable the locks are worked out first, then the buttons are drawn from them, then the coins
 * and the highlight are set. A click goes through SelectEnvironment, which writes the choice that
 * OnEnable reads back the next time the panel is shown.
 */
#include "menu/environment/environment_selection.h"

#include "engine/core/log.h"
#include "engine/locale/localized_text.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "race/core/player_data.h"

namespace {

engine::GameObject* ChildNamed(engine::Button& button, const char* name) {
  engine::Transform* t = button.transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

}  // namespace

std::string LockedEnvironmentText(int unlockAfterLevels) {
  return "将解锁在关卡 " + std::to_string(unlockAfterLevels);
}

void EnvironmentSelection::OnEnable() {
  // Must come before UpdateUI, which only reads the `locked` flags set here.
  CheckLevelBasedUnlockings();
  UpdateUI();
  UpdateCoins();
  // The highlight shows what the next race takes (the stored day/night or
  // an earlier choice in this run).
  const GameManager* game = GameManager::Existing();
  // With no GameManager yet, the panel marks DAY and does not create one.
  const int current =
      static_cast<int>(game ? game->currentSelectedEnvironment : EnvironmentEnum::DAY);
  for (const GameplayEnvironment& e : environments)
    if (engine::GameObject* h = e.highlight.Get())
      h->SetActive(static_cast<int>(e.environmentType) == current);
}

void EnvironmentSelection::CheckLevelBasedUnlockings() {
  engine::Log::Info("ENV SEL ==> " + std::to_string(engine::PlayerPrefs::GetInt("TrackIndex")));
  // The stored track index counts from 0 and levels from 1: a stored 2 is level 3, which opens an
  // environment with unlockAfterLevels 3 and leaves one with 4 locked.
  const int level = engine::PlayerPrefs::GetInt("SelectedTrack") + 1;
  for (GameplayEnvironment& e : environments) e.locked = level < e.unlockAfterLevels;
}

void EnvironmentSelection::UpdateUI() {
  for (const GameplayEnvironment& e : environments) {
    engine::Button* button = e.environmentSelectBtn.Get();
    if (!button) continue;
    if (engine::GameObject* lock = ChildNamed(*button, "Lock")) lock->SetActive(e.locked);
    button->interactable = !e.locked;
    engine::GameObject* d = ChildNamed(*button, "Description");
    auto* text = d ? d->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!text) continue;
    // The lock text follows the language ("将解锁在关卡 " and the level in
    // the default one); an open environment's description is empty.
    auto* localized = text->gameObject()->GetComponent<engine::LocalizedText>();
    if (e.locked) {
      text->text = LockedEnvironmentText(e.unlockAfterLevels);
      // A text that already has its binding gets only a new level argument; Bind is for the first
      // time the text is shown locked.
      if (localized) {
        localized->SetEnabled(true);
        localized->SetArgs({std::to_string(e.unlockAfterLevels)});
      } else {
        engine::LocalizedText::Bind(text, kUnlockTextKey, {std::to_string(e.unlockAfterLevels)});
      }
    } else {
      // The binding is switched off as well as the text cleared, because bound texts are rendered
      // again when the language changes.
      if (localized) localized->SetEnabled(false);
      text->text.clear();
    }
  }
}

void EnvironmentSelection::UpdateCoins() {
  // The race currency: what races pay and the garage spends.
  if (engine::Text* t = availableCoinsText.Get()) t->text = std::to_string(PlayerData::currency);
}

// `env` is the number of an EnvironmentEnum value and is cast without a range check, so callers
// must pass a valid one. Entries that don't match lose their highlight in the same pass.
void EnvironmentSelection::SelectEnvironment(int env) {
  GameManager::Instance().currentSelectedEnvironment = static_cast<EnvironmentEnum>(env);
  for (const GameplayEnvironment& e : environments)
    if (engine::GameObject* h = e.highlight.Get())
      h->SetActive(static_cast<int>(e.environmentType) == env);
}
