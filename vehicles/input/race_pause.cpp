/*
 * Runs the installed pauseResume, or else pauses the current race directly.
 */
#include "vehicles/input/race_pause.h"

#include "race/core/race_manager.h"

void RacePause::Toggle() {
  if (pauseResume) {
    pauseResume();
  } else if (RaceManager* race = RaceManager::instance.Get()) {
    race->PauseRace();
  }
}
