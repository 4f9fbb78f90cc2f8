#pragma once
// The race scenes: one per career track (named by the track's sceneName)
// and "CarRace", which carries the tournament tracks as level objects for
// the shell level controller to choose from. Each holds, in this order of
// creation:
//   "GameController"  Zenn_GameController: `allPlayers` (the player
//                     templates in catalogue order) and the level lists:
//                     `Levels` and `FreeModeLevels` have one entry per
//                     career track (indexed by the stored "TrackIndex"),
//                     `championshipModeTracks` the tournament tracks; an
//                     entry for a track the scene does not carry points at
//                     the scene's own level object;
//   "SFXController"   the audio parent the level controller looks for;
//   the level objects (track_object.h);
//   "RaceManager"     RaceManager (reading the stored set-up through the
//                     DataLoader beside it, recording through the
//                     ReplayManager beside it; drift, time-trial and ghost
//                     parts linked in), `opponentCars` = the opponent
//                     templates, the track's checkpoint clock and
//                     time-trial start point;
//   "RankManager", the player's vehicle bookkeeping (Vexa_SceneManager),
//                     the race cameras with their CameraManager (the
//                     starting-grid camera over the grid, the map camera
//                     over the track), "SoundManager" (the game's own
//                     clips), and the "Skybox Switcher" with the four
//                     environments' skies, suns, fog and scenery
//                     (race_environment.h).
// The builder yields between tracks, so an asynchronous load shows its
// progress; the navigation mesh is built from the kept track when the scene
// starts.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"

class RaceManager;
class RaceUI;

namespace content {

// What modules built on the race scenes add to each of them: the
// tournament's bracket screen, its result panels' contents and the win
// cut-scene. Called once the race screen is built; unset, nothing is added.
struct RaceSceneLinks {
  static inline std::function<void(engine::Scene&, RaceUI&, RaceManager&)> addSceneParts;
  // The shell's parts (the rewarded offers), after addSceneParts. Unset: nothing.
  static inline std::function<void(engine::Scene&, RaceUI&, RaceManager&)> addShellParts;
};

struct RaceScenePlan {
  std::string sceneName;
  std::vector<size_t> tracks;  // catalogue track indices the scene carries
  bool tournament = false;
  // The race screen (RaceUI and its panels, name tags, the direction arrow)
  // and the race's pause and respawn keys. A race nobody watches (the
  // headless race, replay and tournament commands, their benchmarks) leaves
  // them out: the race runs the same without them, a fifth faster.
  bool raceScreen = true;
  // The opponents' vehicles (catalogue indices), taken in turn along the
  // grid; empty: the race draws them from the formula cars.
  std::vector<size_t> opponentVehicles;
};

engine::SceneBuild BuildRaceScene(engine::Scene& scene, RaceScenePlan plan);

// The scenes the catalogue asks for.
std::vector<RaceScenePlan> RaceScenePlans();
// Registers every race scene with the scene manager (stepped builders);
// returns their names. `raceScreen` false: scenes without the race screen
// (RaceScenePlan::raceScreen).
std::vector<std::string> RegisterRaceScenes(bool raceScreen = true);
// A mixed grid of `opponents` (catalogue indices): the vehicle families in
// turn, a formula car, a race-kit car, a motorbike, a formula car, ...,
// each family's vehicles in turn in catalogue order; faulty vehicles left
// out, and families the catalogue lacks skipped.
std::vector<size_t> MixedGrid(int opponents);
// Registers the scene `sceneName` again with its opponents' vehicles chosen
// (RaceScenePlan::opponentVehicles). False when no race scene has that name
// or an index is past the catalogue.
bool RegisterRaceSceneWithOpponents(const std::string& sceneName, bool raceScreen,
                                    const std::vector<size_t>& opponentVehicles);

}  // namespace content
