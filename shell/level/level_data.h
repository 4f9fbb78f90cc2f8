#pragma once
// The level records of the shell level controller: one per level of a race
// scene (a whole track with its path, checkpoints and decorations under
// `LevelObject`), with the framework's objectives, items, timer and rewards.
#include <string>
#include <vector>

#include "engine/scene/game_object.h"

struct ItemSpawner {
  engine::Ref<engine::GameObject> Item;
  engine::Ref<engine::Transform> SpawnPoint;
};

struct Objectives_Info {
  engine::Ref<engine::GameObject> FinishPoint;
  std::string Instruction;
};

// A framework reward step (coins for finishing within a time).
struct Level_Reward {
  int coins = 0;
  float seconds = 0.0f;
};

struct Level_Data {
  engine::Ref<engine::GameObject> LevelObject;
  engine::Ref<engine::Transform> playerSpawnPoint;
  std::vector<ItemSpawner> Items;
  std::vector<Objectives_Info> Objectives;
  bool isTimeBased = false;
  int Minutes = 0;
  int Seconds = 0;
  bool GiveReward = false;
  int rewardCoinsOnCompletion = 0;
  std::vector<Level_Reward> RewardLevels;
};

// The framework's dialog objects. Texts are kept as the controller's own
// read-outs (timerText, instructionText) for the display to show.
struct Game_Dialogues {
  engine::Ref<engine::GameObject> unlockEverythingDialog, LevelComplete, FinalComplete, LevelFailed,
      ReasonObject, GameOverLogo, GameOverText, GameExit, PauseMenu, HelpScreen, LoadingScreen,
      Timer;
};

// The framework's sound objects; `CountDown` is shown during the last 15 s
// of a timed level.
struct SFX_Objects {
  engine::Ref<engine::GameObject> CountDown;
};

struct GameOver {
  std::string reason;
};

enum class Scenes {
  SplashScreen = 0,
  MainMenu = 1,
  LevelSelection = 2,
  PlayerSelection = 3,
  GamePlay = 4
};
