#pragma once
// The splash scene's controller. On start: time scale 1, audio unpaused;
// the first visit of the process creates the save record and loads the save
// file (InitializeGame, once per process: GameManager::Initialized); the
// screen fader reveals the scene over 1 s; `versionNoText` shows
// "Current Version:  " + the build's version. Then StartGame waits
// WaitTime/2 s, shows `languageSelectScreen` on the very first run
// ("LANGUAGE_SELECTED" absent or 0; then stored as 1), waits WaitTime/2 s
// more and loads `NextSceneName` in the background.
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/ui/text.h"

class Zenn_SplashScreen final : public engine::Behaviour {
  ENGINE_COMPONENT(Zenn_SplashScreen)
 public:
  std::string NextSceneName = "BikeMenu";
  engine::Text* versionNoText = nullptr;
  engine::GameObject* languageSelectScreen = nullptr;
  float WaitTime = 2.0f;

  void Start() override;
  static void InitializeGame();
  engine::Routine StartGame();
};
