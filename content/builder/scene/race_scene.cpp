#include "content/builder/scene/race_scene.h"

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_environment.h"
#include "content/builder/scene/track_cameras.h"
#include "content/builder/scene/track_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "race/core/data_loader.h"
#include "race/core/race_manager.h"
#include "race/core/rank_manager.h"
#include "race/replay/replay_manager.h"
#include "race/scoring/drift_point_controller.h"
#include "race/scoring/race_scoring_links.h"
#include "race/sound/sound_manager.h"
#include "race_ui/race_ui.h"
#include "race_ui/race_ui_builder.h"
#include "shell/level/zenn_game_controller.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/car/vehicle_clips.h"
#include "vehicles/input/kit_touch_controls_builder.h"
#include "vehicles/input/player_control.h"
#include "vehicles/input/race_keys.h"
#include "vehicles/input/vexa_scene_manager.h"
#include "vehicles/kit/kit_vehicle.h"
#include "vehicles/kit/surface_manager.h"

namespace content {
namespace {

// Opponent entries of a chosen grid: more than any grid holds.
constexpr size_t kMaxGridOpponents = 32;

Level_Data LevelFor(engine::GameObject* level) {
  Level_Data d;
  d.LevelObject = level;
  // The race never enters the framework's objective chain; one objective
  // without a finish point keeps the controller's set-up quiet.
  d.Objectives.push_back(Objectives_Info{nullptr, "Finish the race"});
  return d;
}

// The race's cameras, placed by the track: the starting-grid camera ahead
// of the line looking back over the grid, the map camera over the track.
void Cameras(engine::Scene& scene, const BuiltTrack& track) {
  auto* cams = scene.CreateGameObject("Race Cameras")->AddComponent<TrackCameras>();
  const Station line = track.layout.At(0.0f);
  cams->gridCameraTarget = track.markers.grid.empty()
                               ? line.center
                               : track.markers.grid[track.markers.grid.size() / 2].position;
  cams->gridCameraPosition = line.center + line.forward * 14.0f + line.right * (line.width * 0.7f) +
                             engine::Vec3::up * 5.0f;
  engine::Vector3 lo(1e30f), hi(-1e30f);
  for (const Station& st : track.layout.stations()) {
    lo = glm::min(lo, st.center);
    hi = glm::max(hi, st.center);
  }
  cams->mapCentre = engine::Vector3((lo.x + hi.x) * 0.5f, hi.y, (lo.z + hi.z) * 0.5f);
  cams->mapHalfSize = 0.5f * std::max(hi.x - lo.x, hi.z - lo.z) + 30.0f;
}

// What the race screen reads of the replay and the drift scorer.
void LinkRaceScreen() {
  RaceUILinks::replayPercent = [] {
    const ReplayManager* replay = ReplayManager::instance.Get();
    return replay ? replay->ReplayPercent : 0.0f;
  };
  RaceUILinks::driftReadout = [](engine::GameObject& player, RaceUILinks::DriftReadout& out) {
    const DriftPointController* drift = player.GetComponent<DriftPointController>();
    if (!drift) return false;
    out.total = drift->totalDriftPoints;
    out.current = drift->currentDriftPoints;
    out.multiplier = drift->driftMultiplier;
    out.best = drift->bestDrift;
    out.longestSeconds = drift->longestDrift;
    return true;
  };
}

}  // namespace

engine::SceneBuild BuildRaceScene(engine::Scene& scene, RaceScenePlan plan) {
  GameContent& content = GameContent::Instance();
  const ContentCatalogue& catalogue = content.catalogue();
  const float steps = static_cast<float>(plan.tracks.size()) * 2.0f + 2.0f;
  float done = 0.0f;

  engine::GameObject* controllerObject = scene.CreateGameObject("GameController");
  auto* controller = controllerObject->AddComponent<Zenn_GameController>();
  controller->allPlayers = content.playerTemplates();
  scene.CreateGameObject("SFXController");
  co_yield ++done / steps;

  std::vector<LevelObject> levels;
  for (size_t index : plan.tracks) {
    const BuiltTrack& track = content.track(index);
    co_yield ++done / steps;
    levels.push_back(BuildLevelObject(scene, track, "Level " + catalogue.tracks[index].entry.name));
    co_yield ++done / steps;
  }
  if (levels.empty()) co_return;

  for (size_t c = 0; c < catalogue.tracks.size(); ++c) {
    engine::GameObject* own = levels.front().root;
    for (size_t k = 0; k < plan.tracks.size(); ++k)
      if (plan.tracks[k] == c) own = levels[k].root;
    controller->Levels.push_back(LevelFor(own));
    controller->FreeModeLevels.push_back(LevelFor(own));
  }
  for (const LevelObject& level : levels)
    controller->championshipModeTracks.push_back(LevelFor(level.root));
  controller->PlayableLevels = static_cast<int>(catalogue.tracks.size());

  const BuiltTrack& first = content.track(plan.tracks.front());
  engine::GameObject* raceObject = scene.CreateGameObject("RaceManager");
  auto* race = raceObject->AddComponent<RaceManager>();
  raceObject->AddComponent<DataLoader>();
  raceObject->AddComponent<ReplayManager>();
  InstallRaceScoringLinks();
  // Any racer's car can be handed to the computer: the knocked-out player's
  // drives on, the time trial's auto drive takes the car to the line.
  InstallComputerDriverMakers();
  race->loadRacePreferences = true;
  // Opponents are drawn from the formula cars: the race-kit vehicles race
  // as the player's vehicle, or on a grid chosen for the race.
  race->opponentCars.clear();
  if (plan.opponentVehicles.empty()) {
    for (size_t i = 0; i < catalogue.vehicles.size(); ++i)
      if (!catalogue.vehicles[i].data.isKitVehicle())
        race->opponentCars.push_back(content.opponentTemplates()[i]);
  } else {
    // In turn along the grid: each spawn takes the first left.
    for (size_t i = 0; i < kMaxGridOpponents; ++i)
      race->opponentCars.push_back(
          content.opponentTemplates()[plan.opponentVehicles[i % plan.opponentVehicles.size()]]);
    race->aiSpawnType = AISpawnType::Order;
    race->allowDuplicateRacers = false;
  }
  // The race kit's input manager and touch controls (a race-kit player's
  // PlayerControl wires them), and its controls put back on a race-kit
  // vehicle the race takes from the computer.
  BuildKitMobileControls(scene);
  KitVehicle::playerDriverMaker = [](KitVehicle& vehicle) -> RacerControl* {
    auto* control = vehicle.GetComponent<PlayerControl>();
    if (!control) control = vehicle.gameObject()->AddComponent<PlayerControl>();
    control->SetEnabled(true);
    return control;
  };
  // The surfaces under the race-kit vehicles' wheels.
  auto* surfaces = scene.CreateGameObject("SurfaceManager")->AddComponent<SurfaceManager>();
  if (LoadStatus s = LoadShippedSurfaces(surfaces->physicMaterialSurface); !s)
    engine::Log::Error(s.message());
  if (!plan.tournament) {
    race->initialCheckpointTime = first.markers.initialCheckpointTime;
    race->timeTrialStartPoint = levels.front().timeTrialStart;
  }
  scene.CreateGameObject("RankManager")->AddComponent<RankManager>();
  scene.CreateGameObject("Vexa Scene Manager")->AddComponent<Vexa_SceneManager>();
  Cameras(scene, first);
  scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>()->UseBuiltInSounds();
  VehicleClips::PreloadShared();
  BuildRaceEnvironment(scene, plan.tracks.size() == 1 ? &first : nullptr, levels);
  // The race screen, and the race's pause and respawn keys.
  if (plan.raceScreen) {
    RaceUIOptions ui;
    if (plan.tracks.size() == 1)
      for (const Station& st : first.layout.stations())
        ui.mapOutline.emplace_back(st.center.x, st.center.z);
    const RaceUIBuild screen = BuildRaceUI(scene, ui);
    LinkRaceScreen();
    race->racerName = screen.racerNameTemplate;
    if (RaceSceneLinks::addSceneParts && screen.ui)
      RaceSceneLinks::addSceneParts(scene, *screen.ui, *race);
    if (RaceSceneLinks::addShellParts && screen.ui)
      RaceSceneLinks::addShellParts(scene, *screen.ui, *race);
    scene.CreateGameObject("Race Keys")->AddComponent<RaceKeys>();
  }
  // The opponents' agents come after the scene has started; with the system
  // here the mesh is built as the scene starts, during the load, and not in
  // the first race frame.
  engine::NavMesh::Of(scene);
  co_yield 1.0f;
}

std::vector<RaceScenePlan> RaceScenePlans() {
  const ContentCatalogue& catalogue = GameContent::Instance().catalogue();
  std::vector<RaceScenePlan> plans;
  // A faulty track has no scene; the others keep their catalogue indices.
  for (size_t i = 0; i < catalogue.tracks.size(); ++i)
    if (catalogue.tracks[i].usable())
      plans.push_back({catalogue.tracks[i].entry.sceneName, {i}, false});
  RaceScenePlan tournament{catalogue.tournament.sceneName, {}, true};
  for (const std::string& name : catalogue.tournament.tracks)
    for (size_t i = 0; i < catalogue.tracks.size(); ++i)
      if (catalogue.tracks[i].usable() && catalogue.tracks[i].entry.name == name)
        tournament.tracks.push_back(i);
  if (!tournament.tracks.empty()) plans.push_back(tournament);
  return plans;
}

std::vector<size_t> MixedGrid(int opponents) {
  const auto& vehicles = GameContent::Instance().catalogue().vehicles;
  // The families in the order a mixed grid takes them.
  const char* const families[] = {"Vexa_CarControllerV3", "Car_Controller", "Motorbike_Controller"};
  std::vector<std::vector<size_t>> members;
  for (const char* family : families) {
    std::vector<size_t> indices;
    for (size_t i = 0; i < vehicles.size(); ++i)
      if (vehicles[i].usable() && vehicles[i].data.controller == family) indices.push_back(i);
    if (!indices.empty()) members.push_back(std::move(indices));
  }
  std::vector<size_t> grid;
  if (members.empty()) return grid;
  std::vector<size_t> next(members.size(), 0);
  for (int i = 0; i < opponents; ++i) {
    const size_t f = static_cast<size_t>(i) % members.size();
    grid.push_back(members[f][next[f]++ % members[f].size()]);
  }
  return grid;
}

bool RegisterRaceSceneWithOpponents(const std::string& sceneName, bool raceScreen,
                                    const std::vector<size_t>& opponentVehicles) {
  const size_t count = GameContent::Instance().catalogue().vehicles.size();
  for (size_t v : opponentVehicles)
    if (v >= count) return false;
  for (RaceScenePlan plan : RaceScenePlans()) {
    if (plan.sceneName != sceneName) continue;
    plan.raceScreen = raceScreen;
    plan.opponentVehicles = opponentVehicles;
    engine::SceneManager::RegisterScene(
        plan.sceneName, engine::SteppedSceneBuilder(
                            [plan](engine::Scene& scene) { return BuildRaceScene(scene, plan); }));
    return true;
  }
  return false;
}

std::vector<std::string> RegisterRaceScenes(bool raceScreen) {
  std::vector<std::string> names;
  for (RaceScenePlan& plan : RaceScenePlans()) {
    plan.raceScreen = raceScreen;
    names.push_back(plan.sceneName);
    engine::SceneManager::RegisterScene(
        plan.sceneName, engine::SteppedSceneBuilder(
                            [plan](engine::Scene& scene) { return BuildRaceScene(scene, plan); }));
  }
  return names;
}

}  // namespace content
