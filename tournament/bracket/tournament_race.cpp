/*
 * Runs one match through its states and settles who won. Both RaceComplete overloads pick winner_
 * and runnerUp_ first and then go through Complete(), which changes the state and tells the
 * listeners. Winner() and RunnnerUp() look at the state, so a result shows only while the match is
 * COMPLETED.
 */
#include "tournament/bracket/tournament_race.h"

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

// An engine context that starts or ends leaves no listener on a match's start
// or end.
bool RegisterTournamentRaceSignalsReset() {
  return engine::EngineContext::RegisterService(&TournamentRace::onRaceStarted, [] {
    TournamentRace::onRaceStarted.Clear();
    TournamentRace::onRaceEnded.Clear();
  });
}

TournamentRacerPtr TournamentRace::Winner() const {
  return raceState == TournamentRaceState::COMPLETED ? winner_ : nullptr;
}

TournamentRacerPtr TournamentRace::RunnnerUp() const {
  return raceState == TournamentRaceState::COMPLETED ? runnerUp_ : nullptr;
}

bool TournamentRace::IsPlayerRace() const {
  return (racer1 && racer1->isPlayer) || (racer2 && racer2->isPlayer);
}

void TournamentRace::StartRace() {
  if (raceState == TournamentRaceState::COMPLETED) {
    engine::Log::Warning("[Tournament] A decided match cannot be started again.");
    return;
  }
  raceState = TournamentRaceState::PLAYING;
  onRaceStarted.Emit();
}

bool TournamentRace::RaceComplete() {
  if (raceState != TournamentRaceState::PLAYING) {
    engine::Log::Warning("[Tournament] A match that is not being played cannot be decided.");
    return false;
  }
  // The upper bound is exclusive: the draw is 0 or 1.
  if (engine::Random::Range(0, 2) == 1) {
    winner_ = racer1;
    runnerUp_ = racer2;
  } else {
    winner_ = racer2;
    runnerUp_ = racer1;
  }
  return Complete();
}

bool TournamentRace::RaceComplete(bool playerWon) {
  if (raceState != TournamentRaceState::PLAYING) {
    engine::Log::Warning("[Tournament] A match that is not being played cannot be decided.");
    return false;
  }
  // With the player as racer1 and a computer as racer2, true picks racer1 and false picks racer2;
  // between two computer entries, false picks racer1.
  auto matches = [playerWon](const TournamentRacerPtr& r) { return r && r->isPlayer == playerWon; };
  if (matches(racer1)) {
    winner_ = racer1;
    runnerUp_ = racer2;
  } else if (matches(racer2)) {
    winner_ = racer2;
    runnerUp_ = racer1;
  }
  return Complete();
}

bool TournamentRace::Complete() {
  // The state changes before the event: listeners can then read Winner(), and a RaceComplete()
  // from one of them is refused.
  raceState = TournamentRaceState::COMPLETED;
  onRaceEnded.Emit();
  return true;
}

void TournamentRace::ResetResult() {
  raceState = TournamentRaceState::AWAITING_PLAYERS;
  winner_ = nullptr;
  runnerUp_ = nullptr;
}
