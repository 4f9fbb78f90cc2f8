/*
 * Empties the process-wide race signals and ties that to the engine context, so handlers of one
 * run do not hear the next.
 */
#include "race/core/race_events.h"

#include "engine/core/engine_context.h"

// An engine context that starts or ends leaves no listener on any race event.
bool RegisterRaceEventsReset() {
  return engine::EngineContext::RegisterService(&RaceEvents::stateChanged, &RaceEvents::ClearAll);
}

// Names each signal of RaceEvents by hand; a new signal has to be added here too, or its handlers
// outlive the reset.
void RaceEvents::ClearAll() {
  stateChanged.Clear();
  countdownText.Clear();
  standingsRebuilt.Clear();
  failRace.Clear();
  raceInfo.Clear();
  rewardText.Clear();
  racePanelChildrenDisabled.Clear();
  finishedText.Clear();
  screenFadeOut.Clear();
  tournamentPanel.Clear();
  driftInfo.Clear();
  cameraCue.Clear();
  soundCue.Clear();
  musicCue.Clear();
  musicDeferredToRaceStart.Clear();
  pauseChanged.Clear();
  checkpointSound.Clear();
  fadeInOut.Clear();
  racersSpawned.Clear();
  raceStarted.Clear();
  racerFinished.Clear();
  racerKnockedOut.Clear();
  ghostMade.Clear();
}
