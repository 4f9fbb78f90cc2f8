#pragma once
// The shell's game state for the whole process: the mode the next race is
// started in, the environment chosen in the menu, and the framework's
// counters. Created on first use (GameManager::Instance()), never
// destroyed; plain state, so it survives every scene load.
//
// Creating it links the race to it: RaceLinks::currentGameMode reads
// `currentGameMode` (a career win then unlocks the next track, a free race
// does not), the level controller's links read the status and counters,
// and the tournament's links read and set `isPlayerInTournamentRace`.
// The save file is not loaded here yet: `Initialized` stays false.
#include <string>
#include <vector>

#include "race/core/race_types.h"

enum class EnvironmentEnum { DAY = 1, NIGHT = 2, EVENING = 3, MOUNTAINS = 4 };

class GameManager {
 public:
  static GameManager& Instance();
  // The game state when it has been created, else null (no links set).
  static GameManager* Existing();
  // Back to a new game state with the links set again (tests, a new run).
  static void ResetForTests();

  bool Initialized = false;
  GameMode currentGameMode = GameMode::CAREER;
  EnvironmentEnum currentSelectedEnvironment = EnvironmentEnum::DAY;
  int CurrentLevel = 1;
  int CurrentPlayer = 1;
  std::string GameStatus;
  bool isPlayerInTournamentRace = false;
  int Objectives = 0;
  bool SessionAd = false;
  std::vector<std::string> sessionObjs;

 private:
  GameManager() = default;
  static void Link();
};
