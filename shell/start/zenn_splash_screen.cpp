/*
 * Brings the game into a known state and moves on to the next scene. Start resets process-wide
 * settings, loads the save if that has not happened yet, begins the fade-out and launches
 * StartGame, which does the timed part.
 */
#include "shell/start/zenn_splash_screen.h"

#include "engine/app/application.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_pacing.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "menu/language_selection.h"
#include "shell/game/game_manager.h"
#include "shell/save/zenn_save_load.h"
#include "shell/start/screen_fader.h"

void Zenn_SplashScreen::Start() {
  engine::Time::timeScale = 1.0f;
  engine::AudioListener::pause = false;
  // 300 frames a second at most when vsync is off (vsync is on by default);
  // the screen stays on while the game runs.
  engine::FramePacing::targetFrameRate = 300;
  engine::FramePacing::sleepTimeout = engine::FramePacing::NeverSleep;
  if (!GameManager::Instance().Initialized) InitializeGame();
  // The last argument disables the black image at the end, so it does not stay over the scenes
  // that follow.
  if (ScreenFader* fader = ScreenFader::Instance.Get()) fader->FadeOut(1.0f, {}, true);
  if (versionNoText)
    versionNoText->text = "Current Version:  " + std::string(engine::Application::version());
  StartCoroutine(StartGame());
}

// The order matters: a fresh record is put in place, the saved progress is loaded over it, and
// only then is the language read from it.
void Zenn_SplashScreen::InitializeGame() {
  SaveData::SetInstance(SaveData{});
  Zenn_SaveLoad::LoadProgress();
  GameManager::Instance().Initialized = true;
  LanguageSelection::ApplySavedLanguage();
  engine::Log::Info("Language: " + std::string(LanguageName(SaveData::Instance().language)));
}

engine::Routine Zenn_SplashScreen::StartGame() {
  co_await engine::WaitForSeconds(WaitTime * 0.5f);
  if (languageSelectScreen && engine::PlayerPrefs::GetInt("LANGUAGE_SELECTED", 0) == 0) {
    languageSelectScreen->SetActive(true);
    // The first language takes the focus, so keys and pads can choose too.
    engine::EventSystem::SelectFirst(languageSelectScreen);
    // Stored when the screen is shown, not when a language is picked, and saved at once, so it is
    // not offered again.
    engine::PlayerPrefs::SetInt("LANGUAGE_SELECTED", 1);
    engine::PlayerPrefs::Save();
  }
  co_await engine::WaitForSeconds(WaitTime * 0.5f);
  engine::SceneManager::LoadSceneAsync(NextSceneName);
}
