#pragma once
// One match of a bracket: two entries in slot order, a state, and the winner
// and runner-up once it is decided. A match goes AWAITING_PLAYERS ->
// StartRace() -> PLAYING -> RaceComplete -> COMPLETED; only the manager's
// reset puts it back. A decided match is never decided again: RaceComplete
// on a match that is not PLAYING changes nothing.
#include <memory>

#include "race/core/race_signal.h"
#include "tournament/bracket/tournament_racer.h"

enum class TournamentRaceState { AWAITING_PLAYERS = 0, PLAYING = 1, COMPLETED = 2 };

class TournamentRace {
 public:
  // Fired by every match when it starts and when it completes; delivered at
  // once, inside the call. onRaceEnded fires after the state has become
  // COMPLETED, so a listener reads the winner.
  static inline RaceSignal<> onRaceStarted;
  static inline RaceSignal<> onRaceEnded;

  TournamentRace() = default;
  TournamentRace(TournamentRacerPtr first, TournamentRacerPtr second)
      : racer1(std::move(first)), racer2(std::move(second)) {}

  TournamentRaceState raceState = TournamentRaceState::AWAITING_PLAYERS;
  TournamentRacerPtr racer1, racer2;

  // The entries of a completed match; none before (whatever is asked first).
  TournamentRacerPtr Winner() const;
  TournamentRacerPtr RunnnerUp() const;
  // Either entry is the player.
  bool IsPlayerRace() const;

  // PLAYING, then onRaceStarted (again when it is already being played).
  // Refused on a decided match.
  void StartRace();
  // A computer-only match: a fair coin from the game's random source (1:
  // racer1 wins, 0: racer2). False, with nothing changed, unless PLAYING.
  bool RaceComplete();
  // The player's match by the race result: the player's entry wins when
  // `playerWon`, else the first entry that is not the player (racer1 tested
  // first). With no such entry winner and runner-up stay as they were. False,
  // with nothing changed, unless PLAYING.
  bool RaceComplete(bool playerWon);

  // Back to AWAITING_PLAYERS with no result (the manager's reset).
  void ResetResult();

 private:
  bool Complete();
  TournamentRacerPtr winner_, runnerUp_;
};

using TournamentRacePtr = std::shared_ptr<TournamentRace>;

// Registers the reset of the signals with the engine context (tournament_race.cpp);
// called from this header so that every program using them registers it.
bool RegisterTournamentRaceSignalsReset();
[[maybe_unused]] inline const bool kTournamentRaceSignalsResetRegistered =
    RegisterTournamentRaceSignalsReset();
