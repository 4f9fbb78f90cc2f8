#pragma once
// The race's tournament questions (RaceLinks), answered by the live
// TournamentManager's selected tournament: the opponent's name, the player's
// result, whether the final is decided, and the cancel after a lost match.
// Set by the live manager when it wakes, cleared when it goes.
void ConnectTournamentToRace();
void DisconnectTournamentFromRace();
