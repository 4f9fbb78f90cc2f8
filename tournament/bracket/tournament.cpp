/*
 * Walks one bracket from its first quarter-final to the final and keeps track of whether it may
 * still be played and paid. StartTournament selects a match, StartNextRace puts it into PLAYING,
 * one of the two EndCurrentRace methods decides it, and FindNextRace moves currentRace on,
 * building the next stage from the winners. started_, isCompleted and cancelled_ together settle
 * what is accepted. After EndCurrentRace currentRace stays on the decided match until FindNextRace
 * is called; the random variant makes that call itself.
 */
#include "tournament/bracket/tournament.h"

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "race/core/player_data.h"

// An engine context that starts or ends leaves no listener on a tournament's
// start or end.
bool RegisterTournamentSignalsReset() {
  return engine::EngineContext::RegisterService(&Tournament::onTournamentStart, [] {
    Tournament::onTournamentStart.Clear();
    Tournament::onTournamentEnd.Clear();
  });
}

using engine::Log;

namespace {
TournamentRacePtr EmptyMatch() {
  return std::make_shared<TournamentRace>(std::make_shared<TournamentRacer>(),
                                          std::make_shared<TournamentRacer>());
}
}  // namespace

Tournament::Tournament() {
  for (auto& match : quarterFinal) match = EmptyMatch();
  for (auto& match : semiFinal) match = EmptyMatch();
  final = EmptyMatch();
}

void Tournament::StartTournament() {
  currentRace = nullptr;
  quarterFinalRaceIndex = 0;
  semiFinalRaceIndex = 0;
  onTournamentStart.Emit();
  // After the manager's reset (inside the event), which ends any earlier run.
  tournamentWinner = nullptr;
  // Set only after the event: a ResetProgress() run by a listener clears started_, and the
  // tournament would then not count as running.
  started_ = true;
  cancelled_ = false;
  finalResultPaid_ = false;
  FindNextRace();
}

void Tournament::FindNextRace() {
  Log::Info("[Tournament] FindNextRace on current Tournament is called!");
  if (currentRace && currentRace->raceState != TournamentRaceState::COMPLETED) return;
  if (currentRace && currentRace == final) return;
  // The index names the next match, so once QF3 is selected it is 4 and the following call goes on
  // to the semi-finals.
  if (quarterFinalRaceIndex < 4) {
    currentRace = quarterFinal[static_cast<size_t>(quarterFinalRaceIndex)];
    ++quarterFinalRaceIndex;
    return;
  }
  if (semiFinalRaceIndex < 2) {
    // Drawn up only before semi-final 0. Doing it again at index 1 would replace the match just
    // decided and lose its winner. On failure the index stays 0 and currentRace is left as it was,
    // so a later call tries again.
    if (semiFinalRaceIndex == 0 && !DrawUpSemiFinals()) {
      Log::Error("[Tournament] Semi Final races has not been shortlisted.");
      return;
    }
    currentRace = semiFinal[static_cast<size_t>(semiFinalRaceIndex)];
    ++semiFinalRaceIndex;
    return;
  }
  if (!DrawUpFinal()) {
    Log::Error("[Tournament] Final race has not been shortlisted.");
    return;
  }
  // Taken after the draw-up, which puts a new object into final; CompleteIfFinal recognises the
  // match by this pointer.
  currentRace = final;
}

namespace {
// Both matches decided, each with a winner (a match decided without one, a
// fault elsewhere, must not put an empty entry into the next stage).
bool BothDecided(const TournamentRacePtr& a, const TournamentRacePtr& b) {
  for (const TournamentRacePtr& m : {a, b}) {
    if (!m || m->raceState != TournamentRaceState::COMPLETED) return false;
    if (!m->Winner()) {
      Log::Error("[Tournament] A decided match has no winner; the next stage cannot be drawn up.");
      return false;
    }
  }
  return true;
}
}  // namespace

bool Tournament::DrawUpSemiFinals() {
  for (const auto& m : quarterFinal)
    if (!m || m->raceState != TournamentRaceState::COMPLETED) return false;
  // Both pairs are checked before either semi-final is replaced, so a failure leaves the two old
  // matches in place.
  if (!BothDecided(quarterFinal[0], quarterFinal[1]) ||
      !BothDecided(quarterFinal[2], quarterFinal[3]))
    return false;
  semiFinal[0] =
      std::make_shared<TournamentRace>(quarterFinal[0]->Winner(), quarterFinal[1]->Winner());
  semiFinal[1] =
      std::make_shared<TournamentRace>(quarterFinal[2]->Winner(), quarterFinal[3]->Winner());
  return true;
}

bool Tournament::DrawUpFinal() {
  if (!BothDecided(semiFinal[0], semiFinal[1])) return false;
  final = std::make_shared<TournamentRace>(semiFinal[0]->Winner(), semiFinal[1]->Winner());
  return true;
}

void Tournament::StartNextRace() {
  if (currentRace) currentRace->StartRace();
}

bool Tournament::CanDecideCurrentRace(const char* what) const {
  const char* why = nullptr;
  // started_ stays true after completion and cancellation, so the later tests can give the more
  // exact reason.
  if (!started_)
    why = "the tournament was not started";
  else if (isCompleted)
    why = "the tournament is already completed";
  else if (cancelled_)
    why = "the tournament was cancelled";
  else if (!currentRace)
    why = "there is no current match";
  else if (currentRace->raceState != TournamentRaceState::PLAYING)
    why = currentRace->raceState == TournamentRaceState::COMPLETED ? "the match is already decided"
                                                                   : "the match has not started";
  if (!why) return true;
  Log::Warning(std::string("[Tournament] ") + what + " ignored: " + why + ".");
  return false;
}

void Tournament::CompleteIfFinal() {
  if (currentRace != final) return;
  // State first, event second: a listener of onTournamentEnd can read the winner, and a
  // CancelCurrentTournament() from it is ignored, so the event does not fire twice.
  isCompleted = true;
  tournamentWinner = final->Winner();
  onTournamentEnd.Emit();
}

bool Tournament::EndCurrentRace(bool isPlayerWon) {
  Log::Info("[Tournament] Player Race completed");
  if (!CanDecideCurrentRace("EndCurrentRace")) return false;
  // Hold the match: a listener of onRaceEnded may not replace it, but the
  // final's draw-up swaps the pointer this reads.
  const TournamentRacePtr match = currentRace;
  match->RaceComplete(isPlayerWon);
  CompleteIfFinal();
  return true;
}

bool Tournament::EndCurrentRaceWithRandomWinner() {
  Log::Info("[Tournament] Race completed with random winner");
  if (!CanDecideCurrentRace("EndCurrentRaceWithRandomWinner")) return false;
  const TournamentRacePtr match = currentRace;
  match->RaceComplete();
  CompleteIfFinal();
  FindNextRace();
  return true;
}

void Tournament::CancelCurrentTournament() {
  if (!IsRunning()) {
    Log::Info("[Tournament] CancelCurrentTournament ignored: the tournament is not running.");
    return;
  }
  // Set before the event so that a second cancel from a listener finds IsRunning() false and
  // stops.
  cancelled_ = true;
  onTournamentEnd.Emit();
}

bool Tournament::PlayerWonCurrentRace() const {
  const TournamentRacerPtr winner = currentRace ? currentRace->Winner() : nullptr;
  return winner && winner->isPlayer;
}

int Tournament::PayFinalResult() {
  if (!started_ || !isCompleted || finalResultPaid_ || !final) return 0;
  const TournamentRacerPtr winner = final->Winner();
  const TournamentRacerPtr runnerUp = final->RunnnerUp();
  int amount = 0;
  // With a fee of 500 and a prize of 2000, winning the final pays 2000, losing it pays 500, and
  // going out earlier pays 0.
  if (winner && winner->isPlayer)
    amount = winPrizeCoins;
  else if (runnerUp && runnerUp->isPlayer)
    amount = entryFeeCoins;
  if (amount <= 0) return 0;
  if (!PlayerData::AddCurrency(amount)) {
    Log::Error("[Tournament] The prize could not be stored; it stays due.");
    return 0;
  }
  // Marked only once the coins are stored, so after a failed AddCurrency the next call tries
  // again.
  finalResultPaid_ = true;
  return amount;
}

void Tournament::ResetProgress() {
  for (auto& m : quarterFinal)
    if (m) m->ResetResult();
  // Drawn-up matches keep their entries; only state and result are cleared.
  for (auto& m : semiFinal)
    if (m) m->ResetResult();
  if (final) final->ResetResult();
  isCompleted = false;
  currentRace = nullptr;
  tournamentWinner = nullptr;
  started_ = false;
  cancelled_ = false;
  finalResultPaid_ = false;
}
