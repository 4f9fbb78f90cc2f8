/*
 * Fills in the function hooks through which the menu, the race scenes and the race screen reach
 * the tournament. The lambdas capture nothing and look up the manager or the game state when
 * called, so they may be installed before either scene exists. One flag in GameManager serves as
 * the shared answer to whether the player is in a tournament race.
 */
#include "tournament/screens/tournament_screens.h"

#include "content/builder/scene/race_scene.h"
#include "engine/scene/find.h"
#include "menu/menu_manager.h"
#include "menu/menu_scene.h"
#include "race_ui/race_ui.h"
#include "shell/game/game_manager.h"
#include "tournament/manager/tournament_entry.h"
#include "tournament/manager/tournament_links.h"
#include "tournament/manager/tournament_manager.h"
#include "tournament/screens/tournament_tree.h"

void InstallTournamentScreens() {
  MenuSceneLinks::addSceneParts = [](engine::Scene& scene, engine::GameObject& canvas,
                                     MenuManager& menu) {
    AddTournamentToMenu(scene, canvas, menu);
  };
  content::RaceSceneLinks::addSceneParts = [](engine::Scene& scene, RaceUI& ui, RaceManager& race) {
    AddTournamentToRaceScene(scene, ui, race);
  };
  MenuManager::tournamentRaceAllowed = [] {
    return SelectedTournamentIsRunning(TournamentManager::Instance.Get());
  };
  TournamentLinks::setPlayerInTournamentRace = [](bool v) {
    GameManager::Instance().isPlayerInTournamentRace = v;
  };
  TournamentLinks::isPlayerInTournamentRace = [] {
    return GameManager::Instance().isPlayerInTournamentRace;
  };
  RaceUILinks::playerInTournamentRace = [] {
    return GameManager::Instance().isPlayerInTournamentRace;
  };
  RaceUILinks::showTournamentTree = [] {
    TournamentManager* manager = TournamentManager::Instance.Get();
    // The next match is chosen before Show(), because the tree presents whatever CurrentRace()
    // then returns.
    if (Tournament* t = manager ? manager->SelectedTournament() : nullptr) t->FindNextRace();
    if (TournamentTree* tree = engine::FindObjectOfType<TournamentTree>()) tree->Show();
  };
}
