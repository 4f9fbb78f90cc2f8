// The race scenes built from the catalogue: what each holds, the level the
// controller keeps, the navigation mesh around a whole lap, loading in
// steps, and a race that starts on a shipped track with the shipped cars.
#include <set>
#include <tuple>

#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/scene/find.h"
#include "race/core/checkpoint.h"
#include "race/core/data_loader.h"
#include "race/core/progress_tracker.h"
#include "race/core/race_manager.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"
#include "race/core/waypoint_circuit.h"
#include "race/sound/sound_manager.h"
#include "scene_fixture.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/ai/vexa_ai_car_controller.h"
#include "vehicles/cameras/camera_manager.h"
#include "vehicles/input/vexa_scene_manager.h"

using namespace content;
using engine::FindObjectsOfType;

namespace {

// The count of names, one for each track plus the tournament scene, also rules out additional
// scenes that the loop would not notice.
TEST_F(ContentSceneTest, EveryCareerTrackHasItsSceneAndTheTournamentSceneIsThere) {
  const ContentCatalogue& c = GameContent::Instance().catalogue();
  std::set<std::string> registered(names.begin(), names.end());
  for (const CatalogueTrack& t : c.tracks)
    EXPECT_TRUE(registered.count(t.entry.sceneName)) << t.entry.sceneName;
  EXPECT_TRUE(registered.count("CarRace"));
  EXPECT_EQ(names.size(), c.tracks.size() + 1);
}

// The parameter is the track's index in the catalogue.
class ContentRaceScene : public ContentSceneTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ContentRaceScene, HoldsTheRaceComponentsAndOneTrackWhoseNavMeshConnectsALap) {
  const ContentCatalogue& c = GameContent::Instance().catalogue();
  const CatalogueTrack& track = c.tracks.at(GetParam());
  // The index has to match the scene being loaded, because the controller's current level is
  // compared with it further down.
  engine::PlayerPrefs::SetInt("TrackIndex", static_cast<int>(GetParam()));
  // The capture starts before the load, so errors logged while the scene is built count in the
  // check at the end of the test.
  engine::LogCapture log;
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(track.entry.sceneName));
  // The navigation mesh is built with the scene, not in the first race frame.
  ASSERT_NE(engine::NavMesh::Active(), nullptr);
  EXPECT_TRUE(engine::NavMesh::Active()->isBuilt());
  Frames(1);

  EXPECT_EQ(FindObjectsOfType<RaceManager>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<DataLoader>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<RankManager>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Vexa_SceneManager>().size(), 1u);
  auto cameraManagers = FindObjectsOfType<CameraManager>();
  ASSERT_EQ(cameraManagers.size(), 1u);
  ASSERT_TRUE(cameraManagers[0]->startingGridCamera);
  // A negative dot product means that the camera faces against the driving direction at the start
  // of the lap.
  EXPECT_LT(engine::Vec3::Dot(cameraManagers[0]->startingGridCamera->transform()->forward(),
                              track.layout.At(0.0f).forward),
            0.0f)
      << "the grid camera looks back over the grid";
  EXPECT_TRUE(cameraManagers[0]->playerCamera);
  auto controllers = FindObjectsOfType<Zenn_GameController>();
  ASSERT_EQ(controllers.size(), 1u);
  EXPECT_EQ(controllers[0]->allPlayers.size(), c.vehicles.size());
  // The controller still lists a level for each track, although the scene is expected to hold a
  // single circuit, that of the current one.
  EXPECT_EQ(controllers[0]->Levels.size(), c.tracks.size());
  // Levels are numbered from 1, so track 0 is level 1.
  EXPECT_EQ(controllers[0]->currentLevel, static_cast<int>(GetParam()) + 1);

  auto circuits = FindObjectsOfType<WaypointCircuit>();
  ASSERT_EQ(circuits.size(), 1u);
  EXPECT_EQ(circuits[0]->numPoints,
            static_cast<int>(GameContent::Instance().track(GetParam()).markers.pathNodes.size()));
  // The circuit's length may differ from the layout's by 1 percent, which is 10 on a lap of 1000.
  EXPECT_NEAR(circuits[0]->Length, track.layout.length(), track.layout.length() * 0.01f);
  EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("FinishLine").size(), 1u);
  EXPECT_GE(FindObjectsOfType<SpawnpointContainer>()[0]->transform()->childCount(), 8);
  EXPECT_GE(FindObjectsOfType<Checkpoint>().size(), 3u);

  // The navigation mesh joins every stretch of the lap.
  engine::NavMesh* nav = engine::NavMesh::Active();
  ASSERT_NE(nav, nullptr);
  ASSERT_TRUE(nav->hasSurface());
  const auto& nodes = circuits[0]->Waypoints();
  const size_t n = nodes.size();
  // Each path runs eight nodes ahead and the next one starts four nodes on, so neighbouring
  // stretches overlap by half. The remainder carries the last ones over the finish line: with 40
  // nodes, the path from node 36 ends at node 4.
  for (size_t i = 0; i < n; i += 4) {
    const engine::Vector3 a = nodes[i]->position(), b = nodes[(i + 8) % n]->position();
    engine::NavMeshPath path;
    ASSERT_TRUE(nav->CalculatePath(a, b, path)) << "node " << i;
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete) << "node " << i;
    // The path follows the road: no longer than the road itself by much.
    float along = 0.0f;
    for (size_t k = 1; k < path.corners.size(); ++k)
      along += engine::Vec3::Distance(path.corners[k - 1], path.corners[k]);
    // The bound is eight gaps of 20, which is 160, and half as much again: 240. A path that is
    // complete but takes a long way round would exceed it.
    EXPECT_LT(along, 8.0f * 20.0f * 1.5f) << "node " << i;
  }
  // The text after the check is built only when it fails, so front() is reached only with at least
  // one line captured. It prints the first line of the log, which need not be the error itself.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.lines().front().text;
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, ContentRaceScene,
    ::testing::Range<size_t>(0, GameContent::Instance().catalogue().tracks.size()),
    [](const auto& info) {
      // The scene names become test names, so they have to be unique and made of letters, digits
      // and underscores.
      return GameContent::Instance().catalogue().tracks[info.param].entry.sceneName;
    });

TEST_F(ContentSceneTest, TournamentSceneKeepsOneOfItsTracks) {
  // The link makes the scene start as a tournament race, where the controller picks from
  // championshipModeTracks instead of the career levels.
  RaceLinks::currentGameMode = [] { return GameMode::CHAMPIONSHIP; };
  const auto& tour = GameContent::Instance().catalogue().tournament;
  std::set<int> chosen;
  for (int attempt = 0; attempt < 12; ++attempt) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("CarRace"));
    Frames(1);
    auto circuits = FindObjectsOfType<WaypointCircuit>();
    ASSERT_EQ(circuits.size(), 1u);
    auto* controller = engine::FindObjectOfType<Zenn_GameController>();
    ASSERT_EQ(controller->championshipModeTracks.size(), tour.tracks.size());
    // currentLevel counts from 1 here too, but within the tournament's own list, hence the
    // subtraction of 1 in the lookup below.
    chosen.insert(controller->currentLevel);
    // The kept level is the one the controller chose.
    EXPECT_TRUE(circuits[0]->transform()->IsChildOf(
        controller->championshipModeTracks[controller->currentLevel - 1].LevelObject->transform()));
  }
  // Twelve loads have to give at least two different levels, which shows that the choice is not
  // fixed to one track.
  EXPECT_GE(chosen.size(), 2u);
}

TEST_F(ContentSceneTest, AsynchronousLoadReportsGrowingProgress) {
  auto op = engine::SceneManager::LoadSceneAsync(
      GameContent::Instance().catalogue().tracks[0].entry.sceneName);
  ASSERT_TRUE(op);
  std::vector<float> seen;
  // Progress is sampled before each frame, so the first value is the one right after the request
  // and the final one may go unseen. The limit of 50 frames ends the loop if the load never
  // completes.
  for (int i = 0; i < 50 && !op->isDone(); ++i) {
    seen.push_back(op->progress());
    Frames(1);
  }
  EXPECT_TRUE(op->isDone());
  std::set<float> distinct(seen.begin(), seen.end());
  // Three different values are required because a load done in one step would show fewer.
  EXPECT_GE(distinct.size(), 3u);
  // Equal neighbours still count as sorted: 0.2, 0.2, 0.5 passes, while any fall fails.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(ContentSceneTest, CareerRaceOnTheShortTrackSpawnsOnTheGridAndTheCarsDriveOff) {
  const ContentCatalogue& c = GameContent::Instance().catalogue();
  size_t kart = 0;
  for (size_t i = 0; i < c.tracks.size(); ++i)
    if (c.tracks[i].entry.file == "tracks/kart_ring.json") kart = i;
  engine::PlayerPrefs::SetInt("TrackIndex", static_cast<int>(kart));
  engine::PlayerPrefs::SetInt("PlayerVehicleIndex", 2);
  engine::PlayerPrefs::SetString("RaceType", "Circuit");
  engine::PlayerPrefs::SetString("AiDifficulty", "Hard");
  engine::PlayerPrefs::SetInt("Opponents", 4);
  engine::PlayerPrefs::SetInt("Laps", 2);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(c.tracks[kart].entry.sceneName));
  Frames(2);
  RaceManager* race = RaceManager::instance.Get();
  ASSERT_NE(race, nullptr);
  ASSERT_NE(race->player.Get(), nullptr);
  EXPECT_EQ(race->player->GetComponent<Statistics>()->racerDetails.vehicleName, "Formula Car 3");
  auto racers = FindObjectsOfType<Statistics>();
  // Four opponents and the player make five.
  EXPECT_EQ(racers.size(), 5u);
  const TrackLayout& layout = c.tracks[kart].layout;
  for (Statistics* s : racers) {
    // The position is projected onto the track's centre line, giving the distance along it and the
    // offset to the side. On a road 10 wide the offset has to stay below 5.
    const RoadProjection p = layout.Project(s->transform()->position());
    EXPECT_LT(std::fabs(p.lateral), layout.At(p.s).width * 0.5f) << s->name();
  }
  // The computer drives the player's car as well, as in the headless race,
  // and senses the track and the cars as the opponents do.
  const Vexa_AICarController* driver = HandToComputerDriver(*race->player.Get());
  ASSERT_NE(driver, nullptr);
  for (Statistics* s : racers) {
    const auto* opponent = s->GetComponent<Vexa_AICarController>();
    // Once handed over, the player's car has an AI controller as well, so it is skipped here to
    // avoid comparing it with itself.
    if (!opponent || opponent == driver) continue;
    EXPECT_EQ(driver->obstacleLayers, opponent->obstacleLayers);
    // Tying the three ray lengths compares them as one value, so a difference in a single length
    // is enough to fail.
    EXPECT_EQ(std::tie(driver->wideRayLength, driver->tightRayLength, driver->sideRayLength),
              std::tie(opponent->wideRayLength, opponent->tightRayLength, opponent->sideRayLength));
  }
  // The countdown, the release, then ten seconds of racing.
  for (int i = 0; i < 1500 && !race->raceStarted; ++i) Frames(1);
  ASSERT_TRUE(race->raceStarted);
  Frames(static_cast<int>(10.0f / 0.02f));
  for (Statistics* s : racers) {
    auto* tracker = s->GetComponent<ProgressTracker>();
    ASSERT_NE(tracker, nullptr);
    // A distance of 40 in ten seconds is an average of only 4 per second, so this shows that each
    // car got away, not that it is fast.
    EXPECT_GT(tracker->progressDistance, 40.0f) << s->name() << " drove off";
    // The pole car too has counted the lap's first path node.
    ASSERT_FALSE(s->passednodes.empty());
    EXPECT_TRUE(s->passednodes[0]) << s->name() << " passed the first node";
    const engine::Vector3 up = s->transform()->up();
    // An up.y of 0.8 allows a lean of about 37 degrees, enough for slopes and bends.
    EXPECT_GT(up.y, 0.8f) << s->name() << " stays on its wheels";
  }
}

}  // namespace

namespace {

// The checkpoint clocks are sized from the track: drivers at race pace never
// run out of time over a lap and a half.
TEST_F(ContentSceneTest, CheckpointClocksCarryTheDriversRoundTheTrack) {
  const ContentCatalogue& c = GameContent::Instance().catalogue();
  for (size_t k = 0; k < c.tracks.size(); ++k) {
    // Only tracks whose own race type is Checkpoints are raced.
    if (c.tracks[k].entry.raceType != "Checkpoints") continue;
    engine::PlayerPrefs::SetInt("TrackIndex", static_cast<int>(k));
    engine::PlayerPrefs::SetString("RaceType", "Checkpoints");
    engine::PlayerPrefs::SetString("AiDifficulty", "Medium");
    engine::PlayerPrefs::SetInt("Opponents", 3);
    // Three laps keep the race open while the drivers cover the lap and a half that is measured.
    engine::PlayerPrefs::SetInt("Laps", 3);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(c.tracks[k].entry.sceneName));
    RaceManager* race = RaceManager::instance.Get();
    ASSERT_TRUE(race && race->player);
    // The player's car needs a driver as well, since its clock runs like the others' and it is
    // among the racers checked.
    HandToComputerDriver(*race->player.Get());
    for (int i = 0; i < 1500 && !race->raceStarted; ++i) Frames(1);
    const auto racers = FindObjectsOfType<Statistics>();
    const float distance = c.tracks[k].layout.length() * 1.5f;
    // True only when the slowest racer has covered the distance, so one car that stops keeps the
    // loop below running to its limit.
    auto done = [&] {
      for (Statistics* s : racers)
        if (s->GetComponent<ProgressTracker>()->progressDistance < distance) return false;
      return true;
    };
    // The limit is 10000 frames, 200 s; the checks after it then show who was knocked out or fell
    // short.
    for (int i = 0; i < 200 * 50 && !done(); ++i) Frames(1);
    for (Statistics* s : racers) {
      EXPECT_FALSE(s->knockedOut) << c.tracks[k].entry.sceneName << ": " << s->name()
                                  << " timed out";
      // Having passed at least two checkpoints shows that the racer really went through them and
      // did not merely avoid being timed out.
      EXPECT_GE(s->checkpoint, 2) << s->name();
    }
  }
}

}  // namespace
