#pragma once
// Entering the selected tournament: the fee check, the charge and the start
// (the selection panel's start button and the tournament command), and the
// check the menu's tournament Play makes before it loads a race.
class TournamentManager;

enum class TournamentEntryResult {
  Started,         // the fee was charged and the tournament started
  NotEnoughCoins,  // the balance is below the fee: nothing charged, nothing started
  NoTournament,    // no manager or no tournament to enter
  NotCharged       // the store refused the charge: nothing started
};

// With coins at least the selected tournament's entry fee (equal is enough),
// deducts the fee through PlayerData and starts the tournament.
TournamentEntryResult StartSelectedTournament(TournamentManager* manager);

// The selected tournament was started (its fee paid) in this run and is
// neither completed nor cancelled: its next match may be raced.
bool SelectedTournamentIsRunning(const TournamentManager* manager);
