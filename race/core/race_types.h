#pragma once
// The race's enumerations. Their integer values are stored and compared, and
// their names are the texts kept in the preference store ("Circuit",
// "Medium"...). Name matching is exact (case-sensitive).
#include <optional>
#include <string_view>

enum class RaceType {
  Circuit = 0,
  LapKnockout = 1,
  TimeTrial = 2,
  SpeedTrap = 3,
  Checkpoints = 4,
  Elimination = 5,
  Drift = 6
};

enum class RaceState {
  StartingGrid = 0,
  Racing = 1,
  Paused = 2,
  Complete = 3,
  KnockedOut = 4,
  Replay = 5
};

enum class TimerType { CountUp = 0, CountDown = 1 };

enum class PlayerSpawnPosition { Randomized = 0, Selected = 1 };

enum class AISpawnType { Randomized = 0, Order = 1 };

// Handed to every opponent driver. `Meduim` is the identifier; its stored
// text is "Medium".
enum class AiDifficulty { Custom = 0, Easy = 1, Meduim = 2, Hard = 3 };

enum class CheckpointType { Speedtrap = 0, TimeCheckpoint = 1 };

// The mode a race was started from; held by the shell's game state.
// CHAMPIONSHIP is a tournament race.
enum class GameMode { FREE = 0, CAREER = 1, CHAMPIONSHIP = 2 };

std::string_view RaceTypeName(RaceType type);
// Exact match of one of the seven names; nothing otherwise.
std::optional<RaceType> ParseRaceType(std::string_view text);

std::string_view RaceStateName(RaceState state);

// The identifier's name ("Meduim" for the middle level).
std::string_view AiDifficultyName(AiDifficulty difficulty);
// The stored texts "Easy", "Medium" and "Hard" only ("Custom", "Meduim" and
// any other text give nothing).
std::optional<AiDifficulty> ParseStoredDifficulty(std::string_view text);
