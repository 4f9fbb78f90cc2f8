#include "tournament/manager/tournament_links.h"

#include "engine/core/engine_context.h"

// An engine context that starts or ends forgets every link another module
// set and whether the player is in a tournament race.
bool RegisterTournamentLinksReset() {
  return engine::EngineContext::RegisterService(&TournamentLinks::playerAvatar,
                                                &TournamentLinks::ResetAll);
}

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
