#pragma once
// One knock-out bracket of eight entries: four quarter-finals, two
// semi-finals drawn from their winners, a final. The player starts in
// quarter-final 0; matches are played in the order QF0..QF3, SF0, SF1,
// final. The bracket lives in memory for the run of the application (inside
// the TournamentManager); nothing of it is stored.
//
// Semi-final 0 takes the winners of QF0 and QF1, semi-final 1 those of QF2
// and QF3, the final those of SF0 and SF1; the lower-numbered match's winner
// is racer1 each time.
//
// Run-time guards: a tournament is running from StartTournament() (the fee
// paid by the caller) until its final is decided or it is cancelled; only a
// running tournament's player match can be decided, and each started
// tournament pays its prize at most once.
#include <array>
#include <memory>
#include <string>

#include "race/core/race_signal.h"
#include "tournament/bracket/tournament_race.h"

class Tournament {
 public:
  // Fired at start (the manager resets and refills every bracket inside it),
  // and at completion or cancellation.
  static inline RaceSignal<> onTournamentStart;
  static inline RaceSignal<> onTournamentEnd;

  // Filled from the tournament data.
  std::string title;
  std::array<TournamentRacePtr, 4> quarterFinal;
  std::array<TournamentRacePtr, 2> semiFinal;  // replaced when drawn up
  TournamentRacePtr final;                     // replaced when drawn up
  int entryFeeCoins = 0;
  int winPrizeCoins = 0;
  std::shared_ptr<engine::Sprite> winPrizeTrophy;

  // Run-time state.
  bool isCompleted = false;
  int quarterFinalRaceIndex = 0;  // next quarter-final to play, 0..4
  int semiFinalRaceIndex = 0;     // next semi-final to play, 0..2
  TournamentRacePtr currentRace;  // none before the first match
  TournamentRacerPtr tournamentWinner;

  // Empty matches in every slot, each with two unnamed entries.
  Tournament();

  // Resets the progress, fires onTournamentStart, selects quarter-final 0.
  void StartTournament();
  // Moves currentRace on when it is decided (draws up a stage when its turn
  // comes); changes nothing while it is undecided or after the final.
  void FindNextRace();
  // StartRace() on the current match.
  void StartNextRace();
  // Decides the player's current match by the race result. Refused (false,
  // logged, nothing changed) unless the tournament is running and the match
  // is being played. On the final: completes the tournament.
  bool EndCurrentRace(bool isPlayerWon);
  // Decides a computer-only current match by coin, then FindNextRace().
  // Refused like EndCurrentRace.
  bool EndCurrentRaceWithRandomWinner();
  // Ends a running tournament (a lost match, the cancel button): fires
  // onTournamentEnd. Ignored when it is not running.
  void CancelCurrentTournament();

  const TournamentRacePtr& CurrentRace() const { return currentRace; }
  const TournamentRacerPtr& TournamentWinner() const { return tournamentWinner; }

  // Started in this run and neither completed, cancelled nor reset since:
  // its matches may be raced.
  bool IsRunning() const { return started_ && !isCompleted && !cancelled_; }
  bool IsCancelled() const { return cancelled_; }
  // The player is the winner of the current match (its result as recorded:
  // a race run again on a decided match keeps the first result).
  bool PlayerWonCurrentRace() const;
  // The coins the final's result pays the player, paid once per started
  // tournament: the prize for the player's win, the entry fee back for a
  // player who is the final's runner-up. Paid through PlayerData; returns
  // the amount paid (0 when nothing is due or it was paid already).
  int PayFinalResult();

  // Back to the state of the data (the manager's reset): matches awaiting,
  // no current match, not running.
  void ResetProgress();

 private:
  bool DrawUpSemiFinals();
  bool DrawUpFinal();
  // The tournament is running and its current match is being played.
  bool CanDecideCurrentRace(const char* what) const;
  void CompleteIfFinal();

  bool started_ = false;
  bool cancelled_ = false;
  bool finalResultPaid_ = false;
};

// Registers the reset of the signals with the engine context (tournament.cpp);
// called from this header so that every program using them registers it.
bool RegisterTournamentSignalsReset();
[[maybe_unused]] inline const bool kTournamentSignalsResetRegistered =
    RegisterTournamentSignalsReset();
