/*
 * Answers the race's tournament questions by installing small functions in RaceLinks. Each one
 * looks up the live manager's selected tournament when called, so a changed selection counts at
 * once and no pointer is kept between calls. Without a manager or tournament, questions get an
 * empty or false answer and commands do nothing.
 */
#include "tournament/manager/tournament_race_links.h"

#include "race/core/race_links.h"
#include "tournament/manager/tournament_manager.h"

namespace {
Tournament* Selected() {
  TournamentManager* manager = TournamentManager::Instance.Get();
  return manager ? manager->SelectedTournament() : nullptr;
}
}  // namespace

void ConnectTournamentToRace() {
  RaceLinks::tournamentOpponentName = []() -> std::optional<std::string> {
    Tournament* t = Selected();
    const TournamentRacePtr match = t ? t->CurrentRace() : nullptr;
    if (!match) return std::nullopt;
    // The opponent is whichever racer is not the player. If neither is marked as the player,
    // racer1 is named.
    const TournamentRacerPtr& other =
        match->racer1 && match->racer1->isPlayer ? match->racer2 : match->racer1;
    if (!other || other->name.empty()) return std::nullopt;
    return other->name;
  };
  RaceLinks::tournamentEndCurrentRace = [](bool playerWon) {
    if (Tournament* t = Selected()) t->EndCurrentRace(playerWon);
  };
  RaceLinks::tournamentPlayerWon = [] {
    Tournament* t = Selected();
    return t && t->PlayerWonCurrentRace();
  };
  RaceLinks::tournamentIsCompleted = [] {
    Tournament* t = Selected();
    return t && t->isCompleted;
  };
  RaceLinks::tournamentCancel = [] {
    if (Tournament* t = Selected()) t->CancelCurrentTournament();
  };
}

void DisconnectTournamentFromRace() {
  RaceLinks::tournamentOpponentName = nullptr;
  RaceLinks::tournamentEndCurrentRace = nullptr;
  RaceLinks::tournamentPlayerWon = nullptr;
  RaceLinks::tournamentIsCompleted = nullptr;
  RaceLinks::tournamentCancel = nullptr;
}
