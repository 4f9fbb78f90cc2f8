#pragma once
// The race's questions to the process-wide services built outside race/
// (shell game state, tournament manager, ads) and its requests to the race
// Parts that add their own components (time trial, drift, ghost). Each link
// is set once at start-up by the module that answers it; an unset link gives
// the answer noted next to it, so the race runs before those modules exist.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "race/core/race_types.h"

namespace engine {
class GameObject;
}

// The interstitial placement the race passes with its ad requests (Gameplay).
inline constexpr int kGameplayAdPlacement = 8;

struct RaceLinks {
  // GameManager.Instance.currentGameMode. Unset: FREE.
  static inline std::function<GameMode()> currentGameMode;

  // The tournament's current race, for a CHAMPIONSHIP race. Unset: no name,
  // nothing reported.
  // Name of the current race's racer that is not the player.
  static inline std::function<std::optional<std::string>()> tournamentOpponentName;
  // EndCurrentRace(playerWon).
  static inline std::function<void(bool playerWon)> tournamentEndCurrentRace;
  // The player's result of the current race as the tournament recorded it
  // (read after EndCurrentRace): a race run again on a match already
  // decided, after a Restart, keeps the first result. Unset: the race's own.
  static inline std::function<bool()> tournamentPlayerWon;
  // The selected tournament is completed (read after EndCurrentRace).
  static inline std::function<bool()> tournamentIsCompleted;
  static inline std::function<void()> tournamentCancel;

  // Zenn_AdsManager.ShowInterstitial(placement, label). Unset: nothing.
  static inline std::function<void(int placement, std::string_view label)> showInterstitial;

  // Components other race Parts put on the spawned player: a time trial's
  // TimeTrialConfig and GhostVehicle (withGhost), a drift race's
  // DriftPointController. Unset: nothing is added.
  static inline std::function<void(engine::GameObject& player, bool withGhost)> addTimeTrialParts;
  static inline std::function<void(engine::GameObject& player)> addDriftParts;
  // CreateGhostVehicle(racer): makes the ghost of the kept lap. Unset: nothing.
  static inline std::function<void(engine::GameObject& racer)> createGhostVehicle;

  static GameMode GameModeNow() { return currentGameMode ? currentGameMode() : GameMode::FREE; }
  static void ResetAll();
};

// Registers the reset of the links with the engine context (race_links.cpp);
// called from this header so that every program using them registers it.
bool RegisterRaceLinksReset();
[[maybe_unused]] inline const bool kRaceLinksResetRegistered = RegisterRaceLinksReset();
