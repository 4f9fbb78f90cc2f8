/*
 * Plays the game by script and copies the window at chosen moments. One function does the work: it
 * prepares preferences and scenes, presses menu buttons by name and runs frames itself, so nothing
 * in the game advances between its steps unless it asks for frames. Each wait must therefore be
 * long enough for the panel or scene it expects. The first step that fails ends the run with a
 * reason in `error`, and the pictures taken before it stay in the result.
 */
#include "tournament/tools/tournament_scenes_pictures.h"

#include <functional>

#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/ui_query.h"
#include "menu/menu_scene.h"
#include "race/core/player_data.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "race_ui/race_ui.h"
#include "shell/game/game_manager.h"
#include "tournament/manager/tournament_manager.h"
#include "tournament/screens/tournament_screens.h"

using namespace engine;

namespace {

std::string ActiveScene() {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->name() : "";
}

bool Shown(const std::string& name) {
  GameObject* go = GameObject::Find(name);
  return go && go->activeInHierarchy();
}

Tournament* Selected() {
  TournamentManager* m = TournamentManager::Instance.Get();
  return m ? m->SelectedTournament() : nullptr;
}

}  // namespace

bool CaptureTournamentScenes(GameWindow& window, TournamentScenePictures& out, bool toTheEnd,
                             float dt) {
  // Runs frames for the given game time, about 15 for 0.5 s at 1/30 s. With a condition it returns
  // true after the first frame in which that holds. Without one the result is false and means
  // nothing.
  auto frames = [dt](float seconds, const std::function<bool()>& until = {}) {
    for (float t = 0.0f; t < seconds; t += dt) {
      FrameLoop::Frame(dt);
      if (until && until()) return true;
    }
    return false;
  };
  auto press = [&](const std::string& name) {
    if (!UiQuery::TapButton(name)) {
      out.error = "\"" + name + "\" cannot be pressed";
      return false;
    }
    // Two frames let the press take effect before the next step looks for its own button.
    frames(2 * dt);
    return true;
  };
  auto fail = [&](const std::string& why) {
    out.error = why;
    return false;
  };
  // The race of a loaded "CarRace" has started: the player's match is
  // decided as won, as the player's finish would decide it.
  auto winRaceAtStart = [&]() {
    // The race of the previous match may still be the current one, already started, when this is
    // called again. Comparing with it makes the wait end on the new race and not on the old.
    const Ref<RaceManager> before = RaceManager::instance;
    if (!frames(60.0f, [&] {
          RaceManager* race = RaceManager::instance.Get();
          return ActiveScene() == "CarRace" && race && race != before.Get() && race->raceStarted;
        }))
      return fail("the player's race in \"CarRace\" did not start");
    Tournament* t = Selected();
    if (!t || !t->EndCurrentRace(true)) return fail("the player's match could not be decided");
    return true;
  };

  // A fixed seed makes the random draws repeat from run to run. The preferences are switched to
  // memory before the first is written, and the coins are set before LoadCurrency.
  Random::InitState(4);
  PlayerPrefs::UseMemory();
  PlayerPrefs::SetInt("WELCOME_REWARD", 1);
  PlayerPrefs::SetInt("Currency", 5000);
  PlayerData::LoadCurrency();
  GameManager::Instance();
  InstallTournamentScreens();
  RegisterMenuScene();
  if (!SceneManager::LoadSceneNow(kMenuSceneName)) return fail("the menu did not load");
  frames(0.5f);
  if (!press("Tournament Button")) return false;
  if (!press("Tournament Card 1")) return false;
  frames(0.5f);
  // Card 1 is the selected one in this picture; the tournament that gets played is chosen
  // afterwards with Card 0.
  out.selection = window.renderer().Capture();

  if (!press("Tournament Card 0") || !press("Tournament Start Button")) return false;
  // The menu loads the race scene; its bracket presents the quarter-final
  // and then loads "CarRace".
  if (!winRaceAtStart()) return false;
  RaceEvents::tournamentPanel.Emit(TournamentPanel::RaceComplete, 0.0f);
  frames(0.5f);
  out.result = window.renderer().Capture();
  RaceEvents::tournamentPanel.Emit(TournamentPanel::TreeChart, 0.0f);
  if (!frames(3.0f, [] { return Shown("Tournament Bracket Panel"); }))
    return fail("the bracket did not open");
  frames(4.0f);  // "等待玩家..." on the semi-final
  out.bracket = window.renderer().Capture();
  if (!toTheEnd) return true;

  // The semi-final's race, the other semi-final by coin, the final.
  if (!winRaceAtStart()) return false;
  // winRaceAtStart has just found this selection to be non-null, and no frame has run since.
  Tournament* t = Selected();
  t->FindNextRace();
  t->StartNextRace();
  t->EndCurrentRaceWithRandomWinner();
  t->StartNextRace();
  // The final is decided directly, with no race scene loaded for it; isCompleted confirms that no
  // match was left after it.
  if (!t->EndCurrentRace(true) || !t->isCompleted) return fail("the final was not won");
  if (RaceManager* race = RaceManager::instance.Get()) race->ShowTournamentWinCutscene();
  frames(1.0f);
  out.cutscene = window.renderer().Capture();
  RaceEvents::tournamentPanel.Emit(TournamentPanel::TournamentComplete, 0.0f);
  frames(1.5f);
  out.final = window.renderer().Capture();
  return true;
}
