#include "race/core/race_links.h"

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
