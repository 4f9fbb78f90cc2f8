/*
 * Fills the race's link callbacks with functions that add the drift, time-trial and ghost parts to
 * a vehicle when the race calls them.
 */
#include "race/scoring/race_scoring_links.h"

#include "engine/scene/game_object.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race/replay/ghost_maker.h"
#include "race/replay/ghost_vehicle.h"
#include "race/scoring/drift_point_controller.h"
#include "race/scoring/time_trial_config.h"

void InstallRaceScoringLinks() {
  RaceLinks::addDriftParts = [](engine::GameObject& player) {
    player.AddComponent<DriftPointController>();
  };
  RaceLinks::addTimeTrialParts = [](engine::GameObject& player, bool withGhost) {
    player.AddComponent<TimeTrialConfig>();
    // A ghost already on the player is kept with its own keepBestLapOnDisk setting; the flag is
    // set just on one added here.
    if (withGhost && !player.GetComponent<GhostVehicle>())
      player.AddComponent<GhostVehicle>()->keepBestLapOnDisk = true;
  };
  RaceLinks::createGhostVehicle = [](engine::GameObject& racer) {
    if (RaceManager* race = RaceManager::instance.Get()) CreateGhostVehicle(*race, racer);
  };
}
