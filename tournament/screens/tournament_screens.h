#pragma once
// The tournament's screens in the game's scenes, built by code in the menu's
// look:
//
//   menu "BikeMenu"  the TournamentManager (kept across loads) and the
//                    selection panel "Tournament Panel": cards
//                    "Tournament Card i" (i from 0) with "Card Title i",
//                    "Entry Fee i", "Prize i", "Trophy i"; "Tournament Info",
//                    "Tournament Start Button", "Tournament Back Button".
//                    The menu's "Tournament Button" opens it.
//   race scenes      "Tournament Canvas" with the bracket screen
//                    (TournamentTree) "Tournament Bracket Panel": boxes
//                    "Match QF0".."Match QF3", "Match SF0", "Match SF1",
//                    "Match Final" under "Bracket Chart", "Bracket Trophy",
//                    "Bracket Prize", "Tournament Cancel Button"; the
//                    contents of the race screen's "Tournament Race Complete
//                    Panel" and "Tournament Complete Panel" (with "Tournament
//                    Exit Button"); the stage "Tournament Win Cutscene".
//
// The start button charges the fee and starts the tournament, then the
// menu's Play in tournament mode (SelectMode(2), Play()) loads the race.
#include "engine/scene/scene.h"

class MenuManager;
class RaceManager;
class RaceUI;

// Sets the links and scene hooks that put the tournament into the game
// (the menu, the race scenes, the race screen, the game state). Once at
// start-up, before the menu scene is loaded.
void InstallTournamentScreens();

void AddTournamentToMenu(engine::Scene& scene, engine::GameObject& canvas, MenuManager& menu);
void AddTournamentToRaceScene(engine::Scene& scene, RaceUI& ui, RaceManager& race);
