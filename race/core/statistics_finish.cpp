// Statistics: finishing a racer, and what the player's finish carries out
// (end of race, career unlock, tournament result, finish cinematic).
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/services/analytics.h"
#include "race/core/drift_score.h"
#include "race/core/finish_point.h"
#include "race/core/player_vehicle_catalog.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race/core/race_vehicle.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"

using engine::PlayerPrefs;

void Statistics::FinishRace() {
  if (finishing_) return;
  finishing_ = true;
  RaceManager* race = RaceManager::instance.Get();

  finishedRace = true;
  StartCoroutine(StopRoutine());

  // A drift still in progress counts before the position is taken.
  if (race && race->raceType == RaceType::Drift)
    if (DriftScore* score = GetComponent<DriftScore>()) score->BankFinalDrift();

  if (race && IsPlayer()) FinishAsPlayer();

  if (RaceVehicle* vehicle = GetComponent<RaceVehicle>()) vehicle->MuteSounds();
  if (race) {
    if (race->continueAfterFinish) {
      AIMode();
    } else {
      race->DisableRacerInput(gameObject());
    }
  }

  // Read after a career win has moved "TrackIndex" on.
  const std::string n = std::to_string(PlayerPrefs::GetInt("TrackIndex", 0) + 1);
  engine::Analytics::Current().Event("level_complete_" + n, "level_complete_" + n, "complete");
  RaceEvents::racerFinished.Emit(this);
}

void Statistics::FinishAsPlayer() {
  RaceManager* race = RaceManager::instance.Get();
  // The position of this very moment: the standings write ranks only twice a
  // second, and the reward and tournament result depend on it.
  if (RankManager* ranks = RankManager::instance.Get()) ranks->UpdateRanksNow();
  race->EndRace(rank);

  const GameMode mode = RaceLinks::GameModeNow();
  if (rank == 1) {
    if (mode == GameMode::CAREER) CareerWin();
    if (mode == GameMode::CHAMPIONSHIP) TournamentResult(true);
    race->SwitchRaceState(RaceState::Replay);
    if (FinishPoint* finish = engine::FindObjectOfType<FinishPoint>())
      finish->PlayVictoryEffectsParticles();
    // The chase camera goes off and the finish cinematic takes over. The car
    // itself brakes to a stop (StopRoutine).
    RaceEvents::cameraCue.Emit(RaceCameraCue::FinishPoint);
  } else if (mode == GameMode::CHAMPIONSHIP) {
    TournamentResult(false);
  }
}

void Statistics::CareerWin() {
  const int trackIndex = PlayerPrefs::GetInt("TrackIndex", 0);
  engine::Log::Info("==========================" + std::to_string(trackIndex) + " ==== Track #" +
                    std::to_string(trackIndex + 2));
  PlayerPrefs::SetInt("Track #" + std::to_string(trackIndex + 2), 1);
  int next = std::max(trackIndex + 1, 0);
  // Never past the last career track: the menu and the level controller
  // would read beyond their lists on every later start.
  if (const PlayerVehicleCatalog* catalog = FindPlayerVehicleCatalog();
      catalog && catalog->CareerLevelCount() > 0) {
    next = std::min(next, catalog->CareerLevelCount() - 1);
  } else {
    engine::Log::Warning("No career level list in this scene; the next track index is not capped.");
  }
  PlayerPrefs::SetInt("TrackIndex", next);
  PlayerPrefs::SetInt("SelectedTrack", next);
  PlayerPrefs::Save();
}

void Statistics::TournamentResult(bool won) {
  RaceManager* race = RaceManager::instance.Get();
  if (RaceLinks::tournamentEndCurrentRace) RaceLinks::tournamentEndCurrentRace(won);
  // What follows goes by the recorded result, so a restarted race on a
  // decided match neither revives a lost tournament nor ends a won one.
  if (RaceLinks::tournamentPlayerWon) won = RaceLinks::tournamentPlayerWon();
  if (won) {
    const bool completed = RaceLinks::tournamentIsCompleted && RaceLinks::tournamentIsCompleted();
    if (completed) {
      if (race) race->Invoke(&RaceManager::ShowTournamentWinCutscene, 5.0f);
      RaceEvents::tournamentPanel.Emit(TournamentPanel::TournamentComplete, 8.0f);
    } else {
      RaceEvents::tournamentPanel.Emit(TournamentPanel::RaceComplete, 3.0f);
      RaceEvents::tournamentPanel.Emit(TournamentPanel::TreeChart, 8.0f);
    }
  } else {
    if (RaceLinks::tournamentCancel) RaceLinks::tournamentCancel();
    RaceEvents::tournamentPanel.Emit(TournamentPanel::RaceComplete, 3.0f);
    RaceEvents::tournamentPanel.Emit(TournamentPanel::Exit, 8.0f);
  }
}

engine::Routine Statistics::StopRoutine() {
  if (RaceVehicle* vehicle = GetComponent<RaceVehicle>()) {
    vehicle->SetCanControl(false);
    vehicle->SetExternalController(true);
  }
  co_await engine::WaitForSeconds(1.0f);
  if (RaceVehicle* vehicle = GetComponent<RaceVehicle>()) vehicle->SetBrakeInput(1.0f);
}
