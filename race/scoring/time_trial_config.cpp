/*
 * Takes a time trial from the spawn to the timed run. Start opens the race and picks the driver
 * for the approach; AutoDrive hands the car to the computer after waiting for the player's
 * controls. The finish-line trigger launches StartTimedRun, which starts the race, gives the car
 * back to the player and finally destroys the component. Both routines share `runningRoutine`,
 * which marks that the run has begun.
 */
#include "race/scoring/time_trial_config.h"

#include "engine/locale/localization.h"
#include "engine/physics/collider.h"
#include "race/core/lap_ghost.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "race/core/race_vehicle.h"
#include "race/core/racer_control.h"
#include "race/core/statistics.h"

void TimeTrialConfig::Start() {
  RaceManager* race = RaceManager::instance.Get();
  if (!race) return;
  race->SwitchRaceState(RaceState::Racing);
  RaceEvents::cameraCue.Emit(RaceCameraCue::Player);
  if (Statistics* stats = GetComponent<Statistics>()) {
    if (race->timeTrialAutoDrive) {
      StartCoroutine(AutoDrive());
      RaceEvents::raceInfo.Emit(
          engine::Localization::Instance().Get("race.msg.autoDrive", "Auto Drive..."), 5.0f,
          kRaceInfoWhite);
    } else {
      stats->PlayerMode();
    }
  }
  if (RaceVehicle* vehicle = GetComponent<RaceVehicle>()) vehicle->SetCanControl(true);
}

void TimeTrialConfig::OnTriggerEnter(engine::Collider* other) {
  // Once the run has started, touching the line again must not call StartRace a second time.
  if (!other || runningRoutine || !isActiveAndEnabled()) return;
  if (!other->CompareTag("FinishLine") && !other->CompareTag("Finish")) return;
  StartCoroutine(StartTimedRun());
}

engine::Routine TimeTrialConfig::AutoDrive() {
  // Frames the car may take to get the player's controls.
  constexpr int kFramesForControls = 5;
  auto hasPlayerControls = [this] {
    for (RacerControl* control : GetComponents<RacerControl>())
      if (control->controlRole() == RacerControlRole::Player) return true;
    return false;
  };
  // The wait ends as soon as the controls appear; after five frames without them the hand-over
  // goes ahead anyway.
  for (int i = 0; i < kFramesForControls && !hasPlayerControls(); ++i) co_await engine::NextFrame();
  // The car may have reached the line on its own meanwhile.
  if (runningRoutine) co_return;
  if (Statistics* stats = GetComponent<Statistics>()) stats->AIMode();
}

engine::Routine TimeTrialConfig::StartTimedRun() {
  // Set before the first wait, so a second trigger is refused and an AutoDrive still waiting does
  // not give the car to the computer after the player has it.
  runningRoutine = true;
  RaceEvents::countdownText.Emit(engine::Localization::Instance().Get("race.msg.go", "冲!"));
  RaceEvents::soundCue.Emit(RaceSoundCue::StartRace);
  if (RaceManager* race = RaceManager::instance.Get()) race->StartRace();
  if (LapGhost* ghost = GetComponent<LapGhost>()) ghost->SetRecording(true);
  if (Statistics* stats = GetComponent<Statistics>()) stats->PlayerMode();
  co_await engine::WaitForSeconds(1.0f);
  RaceEvents::countdownText.Emit("");
  // Deferred to the end of the frame: safe while the frame walks components.
  engine::Destroy(this);
}
