#include "tournament/manager/tournament_links.h"

void TournamentLinks::SetPlayerInTournamentRace(bool value) {
  if (setPlayerInTournamentRace)
    setPlayerInTournamentRace(value);
  else
    localInTournamentRace_ = value;
}

bool TournamentLinks::PlayerInTournamentRace() {
  return isPlayerInTournamentRace ? isPlayerInTournamentRace() : localInTournamentRace_;
}

void TournamentLinks::ResetAll() {
  playerAvatar = nullptr;
  setPlayerInTournamentRace = nullptr;
  isPlayerInTournamentRace = nullptr;
  localInTournamentRace_ = false;
}
