#include "race/core/race_links.h"

#include "engine/core/engine_context.h"

// An engine context that starts or ends forgets every link another module set.
bool RegisterRaceLinksReset() {
  return engine::EngineContext::RegisterService(&RaceLinks::currentGameMode, &RaceLinks::ResetAll);
}

void RaceLinks::ResetAll() {
  currentGameMode = nullptr;
  tournamentOpponentName = nullptr;
  tournamentEndCurrentRace = nullptr;
  tournamentPlayerWon = nullptr;
  tournamentIsCompleted = nullptr;
  tournamentCancel = nullptr;
  showInterstitial = nullptr;
  addTimeTrialParts = nullptr;
  addDriftParts = nullptr;
  createGhostVehicle = nullptr;
}
