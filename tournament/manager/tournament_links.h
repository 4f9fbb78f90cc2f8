#pragma once
// What the tournament needs of the menu and the shell's game state, set by
// those modules at start-up. Unset: the answer noted next to each.
#include <functional>
#include <memory>

namespace engine {
struct Sprite;
}

struct TournamentLinks {
  // The picture the menu's player avatar image shows. Unset: none.
  static inline std::function<std::shared_ptr<engine::Sprite>()> playerAvatar;
  // GameManager.isPlayerInTournamentRace. Unset: kept here.
  static inline std::function<void(bool)> setPlayerInTournamentRace;
  static inline std::function<bool()> isPlayerInTournamentRace;

  static void SetPlayerInTournamentRace(bool value);
  static bool PlayerInTournamentRace();
  static void ResetAll();

 private:
  static inline bool localInTournamentRace_ = false;
};

// Registers the reset of the links with the engine context (tournament_links.cpp);
// called from this header so that every program using them registers it.
bool RegisterTournamentLinksReset();
[[maybe_unused]] inline const bool kTournamentLinksResetRegistered = RegisterTournamentLinksReset();
