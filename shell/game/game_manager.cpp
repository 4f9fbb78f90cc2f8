#include "shell/game/game_manager.h"

#include <memory>

#include "engine/core/engine_context.h"
#include "race/core/race_links.h"
#include "shell/level/zenn_game_controller.h"
#include "tournament/manager/tournament_links.h"

namespace {
std::unique_ptr<GameManager>& Slot() {
  static std::unique_ptr<GameManager> slot;
  return slot;
}

// An engine context that starts or ends drops the game state; the next
// Instance() makes a new one and links it again (the links themselves are
// forgotten by their own modules).
[[maybe_unused]] const bool kStateReset =
    engine::EngineContext::RegisterService(&kStateReset, [] { Slot().reset(); });
}  // namespace

GameManager& GameManager::Instance() {
  auto& slot = Slot();
  if (!slot) {
    slot.reset(new GameManager());
    Link();
  }
  return *slot;
}

GameManager* GameManager::Existing() { return Slot().get(); }

void GameManager::ResetForTests() {
  Slot().reset(new GameManager());
  Link();
}

void GameManager::Link() {
  // The links read through Instance(), so they follow a reset.
  RaceLinks::currentGameMode = [] { return Instance().currentGameMode; };
  LevelControllerLinks::prepareGameState = [] { Instance().GameStatus.clear(); };
  LevelControllerLinks::gameStatus = [] { return Instance().GameStatus; };
  LevelControllerLinks::currentLevelNumber = [] { return Instance().CurrentLevel; };
  LevelControllerLinks::setObjectives = [](int n) { Instance().Objectives = n; };
  LevelControllerLinks::objectives = [] { return Instance().Objectives; };
  TournamentLinks::setPlayerInTournamentRace = [](bool on) {
    Instance().isPlayerInTournamentRace = on;
  };
  TournamentLinks::isPlayerInTournamentRace = [] { return Instance().isPlayerInTournamentRace; };
}
