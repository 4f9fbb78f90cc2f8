/*
 * Charges the entry fee for the selected tournament and starts it, and tells whether that
 * tournament is running. Nothing is started unless the charge succeeded.
 */
#include "tournament/manager/tournament_entry.h"

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "race/core/player_data.h"
#include "tournament/manager/tournament_manager.h"

TournamentEntryResult StartSelectedTournament(TournamentManager* manager) {
  Tournament* t = manager ? manager->SelectedTournament() : nullptr;
  if (!t) {
    engine::Log::Warning("[Tournament] There is no tournament to start.");
    return TournamentEntryResult::NoTournament;
  }
  // The stored balance, as the charge itself reads it.
  const int coins = engine::PlayerPrefs::GetInt("Currency", PlayerData::currency);
  // A balance equal to the fee is enough: 500 coins cover a fee of 500, 499 do not.
  if (coins < t->entryFeeCoins) return TournamentEntryResult::NotEnoughCoins;
  if (!PlayerData::DeductCurrency(t->entryFeeCoins)) {
    engine::Log::Error(
        "[Tournament] The entry fee could not be charged; the tournament is not started.");
    return TournamentEntryResult::NotCharged;
  }
  // Comes after the charge, so a failed charge leaves the tournament as it was.
  t->StartTournament();
  return TournamentEntryResult::Started;
}

bool SelectedTournamentIsRunning(const TournamentManager* manager) {
  const Tournament* t = manager ? manager->SelectedTournament() : nullptr;
  return t && t->IsRunning();
}
