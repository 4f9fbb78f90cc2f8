#pragma once
// The shell framework's level controller of a race scene. It holds the
// player vehicle templates (`allPlayers`, in the menu catalogue's order, read
// by the race's DataLoader through PlayerVehicleCatalog) and, when it is
// created, keeps the level object of the track to race and removes the
// others, so one scene can carry several tracks. It also prepares the
// framework's objective, timer and dialog objects of the chosen level.
//
// The level: in a tournament race a uniform draw from
// `championshipModeTracks`; otherwise the stored "TrackIndex" + 1 (less 50
// from 51 on). A number beyond a list is logged as an error and the list's
// last entry is activated; the career list's steps are then skipped.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "race/core/player_vehicle_catalog.h"
#include "shell/level/level_data.h"

// What the controller needs of the shell's game state (GameManager), set by
// the shell at start-up. Unset: the controller keeps its own counters.
struct LevelControllerLinks {
  // Clears GameStatus; when not yet initialised, makes the save data, loads
  // the save file and marks the state initialised.
  static inline std::function<void()> prepareGameState;
  // GameManager.GameStatus ("Loose" once the level is lost).
  static inline std::function<std::string()> gameStatus;
  // GameManager.CurrentLevel, for the instruction warnings.
  static inline std::function<int()> currentLevelNumber;
  // GameManager.Objectives.
  static inline std::function<void(int)> setObjectives;
  static inline std::function<int()> objectives;
  // Un-pauses the audio listener.
  static inline std::function<void()> unpauseAudio;
  static void ResetAll();
};

class Zenn_GameController final : public engine::Behaviour, public PlayerVehicleCatalog {
  ENGINE_COMPONENT(Zenn_GameController)
 public:
  Scenes PreviousScene = Scenes::MainMenu, NextScene = Scenes::GamePlay;
  Game_Dialogues Game_Elements;
  SFX_Objects SFX_Elements;
  std::vector<engine::Ref<engine::GameObject>> allPlayers;  // vehicle templates
  int PlayableLevels = 0;
  std::vector<Level_Data> Levels;  // career, in track order
  std::vector<Level_Data> FreeModeLevels;
  std::vector<Level_Data> championshipModeTracks;  // tournament tracks
  bool ReasonBased = false;
  std::vector<GameOver> States;
  float GameWinDelay = 0.0f, GameLooseDelay = 0.0f;
  int SequenceID = 8;  // ad placement of the framework's ads (Gameplay)
  engine::Ref<engine::GameObject> PlayerMain, AudioSource_Parent, FX_AudioSource;
  int minutes = 0, seconds = 0;
  std::string time;  // the timer read-out "mm:ss"
  int reward = 0, Rewardamount = 0;
  float TimePerct = 0.0f;
  int currentLevel = 0;  // 1-based number of the chosen level
  int currentPlayer = 0;
  int FinishCount = 0;  // objectives started so far
  bool isTimerEnabled = false;
  bool TimerPaused = false;
  int StartLevel = 0;
  int ObjectivesLeft = 0;
  float LevelTime = 0.0f;  // s left on the level timer

  // Read-outs of the framework texts (Timer_txt, InstructionText).
  std::string timerText;
  bool timerTextRed = false;
  std::string instructionText;

  void Awake() override;

  // The level number for this scene (step 4).
  void SpecifyCurrentLevel();
  void InitializeLevel();
  void ActivateLevel();
  void ActivateFinishPoint();
  // One tick of the level timer (every 1 s of game time while it runs).
  void TimerTick();

  // PlayerVehicleCatalog
  const std::vector<engine::Ref<engine::GameObject>>& PlayerVehicles() const override {
    return allPlayers;
  }
  int CareerLevelCount() const override { return static_cast<int>(Levels.size()); }

 private:
  // Levels[currentLevel − 1], or null (logged once) when it is missing.
  Level_Data* CareerLevel();
  int Objectives() const;
  bool careerLevelMissing_ = false;
  int localObjectives_ = 0;
};

// Registers the reset of the links with the engine context (zenn_game_controller.cpp);
// called from this header so that every program using them registers it.
bool RegisterLevelControllerLinksReset();
[[maybe_unused]] inline const bool kLevelControllerLinksResetRegistered =
    RegisterLevelControllerLinksReset();
