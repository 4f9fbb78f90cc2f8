// Mixed grids on a shipped track: formula cars, race-kit cars and
// motorbikes in one race, each under its own computer driver, at every
// difficulty. Every opponent must finish its laps on the road, and the
// race-kit drivers must take the race's difficulty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "race/core/waypoint_circuit.h"
#include "shell/level/zenn_game_controller.h"
#include "tests/support/engine_test.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/ai/opponent_control.h"
#include "vehicles/ai/vexa_ai_car_controller.h"
#include "vehicles/kit/car_controller.h"
#include "vehicles/kit/motorbike_controller.h"

namespace {

using engine::PlayerPrefs;

// One row per stored difficulty. The name becomes the suffix of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct GridCase {
  const char* name;
  const char* difficulty;  // the stored text
  AiDifficulty expected;   // what the race-kit drivers hold
};

// Serves both the parameterised race and the plain TEST_F further down. The latter runs once
// without a row, so it must not call GetParam().
class MixedGridRace : public EngineTest, public ::testing::WithParamInterface<GridCase> {
 protected:
  void SetUp() override {
    // The final 0 leaves a value already in the environment alone.
    setenv("RACER_AUDIO", "null", 0);
    engine::AudioSystem::Instance().Open(engine::AudioOutput::Null);
    PlayerPrefs::UseMemory();
    engine::Analytics::SetCurrent(nullptr);
    // A fixed seed starts this generator from the same state in each test, so a failure can be
    // repeated.
    engine::Random::InitState(2);
    // Cleared before the test as well as after it, so nothing an earlier suite left in these
    // statics reaches this race.
    RaceEvents::ClearAll();
    RaceLinks::ResetAll();
    LevelControllerLinks::ResetAll();
  }
  void TearDown() override {
    RaceEvents::ClearAll();
    RaceLinks::ResetAll();
    LevelControllerLinks::ResetAll();
  }
};

// The speedway, 5 opponents on a mixed grid (formula car, race-kit car,
// motorbike, in turn), 2 laps, the player's car under the computer.
TEST_P(MixedGridRace, EveryFamilyFinishesTwoLapsUnderTheComputer) {
  const GridCase& c = GetParam();
  const auto& catalogue = content::GameContent::Instance().catalogue();
  const auto& track = catalogue.tracks.front();
  // The zeros have to agree with tracks.front() above. All settings are in place before the scene
  // loads.
  PlayerPrefs::SetInt("SelectedTrack", 0);
  PlayerPrefs::SetInt("TrackIndex", 0);
  PlayerPrefs::SetInt("PlayerVehicleIndex", 0);
  PlayerPrefs::SetString("RaceType", "Circuit");
  PlayerPrefs::SetString("AiDifficulty", c.difficulty);
  PlayerPrefs::SetInt("Opponents", 5);
  PlayerPrefs::SetInt("Laps", 2);
  content::RegisterRaceScenes(/*raceScreen=*/false);
  const std::vector<size_t> grid = content::MixedGrid(5);
  ASSERT_EQ(grid.size(), 5u);
  // Registration comes first because the load finds the scene by this name. The grid's size
  // matches the "Opponents" setting.
  ASSERT_TRUE(content::RegisterRaceSceneWithOpponents(track.entry.sceneName, false, grid));
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(track.entry.sceneName));

  // Without a circuit this stays at 1e9 and the height check at the end fails, rather than passing
  // with nothing to compare.
  float lowestNode = 1e9f;
  if (auto* circuit = engine::FindObjectOfType<WaypointCircuit>())
    for (const auto& node : circuit->Waypoints())
      if (node) lowestNode = std::min(lowestNode, node->position().y);

  bool handed = false;
  float lowestCar = 1e9f;
  std::vector<Statistics*> opponents;
  bool allFinished = false;
  // At most 15000 frames of 0.02 s, which is 300 s of race time; the loop ends sooner once every
  // opponent has finished.
  for (int frame = 0; frame < 300 * 50 && !allFinished; ++frame) {
    engine::FrameLoop::Frame(0.02f);
    RaceManager* race = RaceManager::instance.Get();
    ASSERT_NE(race, nullptr);
    // The player's car may not exist in the first frames, so the hand-over is tried each frame
    // until it yields a driver, then left alone.
    if (!handed && race->GetSpawnedPlayer())
      handed = HandToComputer(*race->GetSpawnedPlayer()) != nullptr;
    // Searched anew each frame, so racers that appear late are picked up and no pointer is kept
    // from an earlier frame.
    opponents.clear();
    for (Statistics* s : engine::FindObjectsOfType<Statistics>())
      if (!s->IsPlayer()) opponents.push_back(s);
    // An empty list must not count as finished, or the loop would stop before the first opponent
    // has spawned.
    allFinished = !opponents.empty();
    for (Statistics* s : opponents) {
      // Taken over the whole run, so a car that fell and was later put back on the road still
      // shows.
      lowestCar = std::min(lowestCar, s->transform()->position().y);
      allFinished = allFinished && s->finishedRace;
    }
  }
  ASSERT_TRUE(handed);
  ASSERT_EQ(opponents.size(), 5u);
  int cars = 0, bikes = 0, formula = 0;
  for (Statistics* s : opponents) {
    SCOPED_TRACE(s->racerDetails.vehicleName);
    EXPECT_TRUE(s->finishedRace) << "not over the line after 300 s";
    EXPECT_FALSE(s->knockedOut);
    // Only race-kit vehicles carry this driver, so its presence splits the grid. A vehicle with
    // neither known controller adds to no count and shows up in the totals below.
    if (const auto* driver = s->GetComponent<OpponentControl>()) {
      cars += s->GetComponent<Car_Controller>() != nullptr;
      bikes += s->GetComponent<Motorbike_Controller>() != nullptr;
      EXPECT_EQ(driver->difficulty, c.expected);
      // The other difficulties overwrite both values, so equality with a default-built tuning is
      // expected for Custom alone. The values are carried over without arithmetic, so an exact
      // comparison holds.
      if (c.expected == AiDifficulty::Custom) {
        // The tuning the race's driver was built with.
        EXPECT_EQ(driver->tuning.accelerationSensitivity, OpponentTuning{}.accelerationSensitivity);
        EXPECT_EQ(driver->tuning.accelerationWander, OpponentTuning{}.accelerationWander);
      }
    } else {
      formula += s->GetComponent<Vexa_AICarController>() != nullptr;
    }
  }
  // Five places filled in turn: formula cars at 0 and 3, race-kit cars at 1 and 4, a motorbike at
  // 2.
  EXPECT_EQ(formula, 2);
  EXPECT_EQ(cars, 2);
  EXPECT_EQ(bikes, 1);
  // The 5 m allow for dips between nodes: with the lowest node at 2 m, a racer at -3 m or below
  // fails.
  EXPECT_GT(lowestCar, lowestNode - 5.0f) << "a racer fell off the track";
}

// A race-kit opponent walled in off the track (on the land of the
// speedway's infield, below the road) cannot drive back: it has the race put
// it back on the road within its 8 s.
TEST_F(MixedGridRace, ARaceKitOpponentOffTheRoadIsPutBackOnIt) {
  const auto& catalogue = content::GameContent::Instance().catalogue();
  const auto& track = catalogue.tracks.front();
  PlayerPrefs::SetInt("SelectedTrack", 0);
  PlayerPrefs::SetInt("TrackIndex", 0);
  PlayerPrefs::SetInt("PlayerVehicleIndex", 0);
  PlayerPrefs::SetString("RaceType", "Circuit");
  PlayerPrefs::SetString("AiDifficulty", "Medium");
  // Three places hold one vehicle of each family, so two of the opponents have a race-kit driver.
  PlayerPrefs::SetInt("Opponents", 3);
  PlayerPrefs::SetInt("Laps", 2);
  content::RegisterRaceScenes(/*raceScreen=*/false);
  ASSERT_TRUE(
      content::RegisterRaceSceneWithOpponents(track.entry.sceneName, false, content::MixedGrid(3)));
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(track.entry.sceneName));
  RaceManager* race = nullptr;
  for (int i = 0; i < 60 * 50; ++i) {
    engine::FrameLoop::Frame(0.02f);
    race = RaceManager::instance.Get();
    // Waits for the start and for 20 s on the engine's clock, so the driver is taken out of a
    // running race and not off the grid.
    if (race && race->raceStarted && engine::Time::time > 20.0) break;
  }
  ASSERT_TRUE(race && race->raceStarted);
  OpponentControl* trapped = nullptr;
  // The last race-kit driver found is used, car or motorbike; the formula car has no such
  // component and is skipped.
  for (Statistics* s : engine::FindObjectsOfType<Statistics>())
    if (auto* driver = s->GetComponent<OpponentControl>()) trapped = driver;
  ASSERT_NE(trapped, nullptr);
  auto* circuit = engine::FindObjectOfType<WaypointCircuit>();
  ASSERT_NE(circuit, nullptr);
  // The middle of the route's nodes, far from the road, walled in.
  engine::Vector3 at{0.0f};
  for (const auto& node : circuit->Waypoints()) at += node->position();
  at /= static_cast<float>(circuit->Waypoints().size());
  engine::NavMeshHit road;
  // The middle must have no road within 7 m, or the 2 m search in the last loop could succeed with
  // the vehicle still in the pen.
  ASSERT_FALSE(engine::NavMesh::Active()->SamplePosition(at, 7.0f, road));
  // On the land there, below the level of the road.
  engine::RaycastHit ground;
  // Cast from 30 m above the middle over 100 m, so it finds land down to 70 m below the nodes'
  // mean height.
  ASSERT_TRUE(
      engine::Physics::Raycast(at + engine::Vector3(0, 30, 0), engine::Vec3::down, ground, 100.0f));
  at = ground.point;
  engine::Scene& scene = *engine::SceneManager::GetActiveScene();
  // Each wall is 3 m high and centred 1.5 m up, so it stands on the ground. Centres 7 m out and 1
  // m thick leave a clear square 13 m wide, and the 16 m lengths overlap at the corners, leaving
  // no gap.
  const struct {
    engine::Vector3 offset, size;
  } walls[] = {{{0, 1.5f, 7}, {16, 3, 1}},
               {{0, 1.5f, -7}, {16, 3, 1}},
               {{7, 1.5f, 0}, {1, 3, 16}},
               {{-7, 1.5f, 0}, {1, 3, 16}}};
  for (const auto& w : walls) {
    engine::GameObject* go = scene.CreateGameObject("Pen");
    go->transform()->SetPosition(at + w.offset);
    go->AddComponent<engine::BoxCollider>()->size = w.size;
  }
  trapped->vehicle()->Teleport(at + engine::Vector3(0, 0.5f, 0), engine::Quat::identity);
  // Read after the teleport and before the next frame, so respawns from the first part of the race
  // don't count.
  const int before = trapped->respawns;
  bool back = false;
  // 12 s leave slack over the 8 s respawn time. The loop stops at the first frame with road within
  // 2 m of the vehicle.
  for (int i = 0; i < 12 * 50 && !back; ++i) {
    engine::FrameLoop::Frame(0.02f);
    back = engine::NavMesh::Active()->SamplePosition(trapped->transform()->position(), 2.0f, road);
  }
  EXPECT_TRUE(back) << "still in the pen after 12 s";
  // Exactly one more: an unchanged count would mean it got out by some other way, and a higher one
  // that it was put back repeatedly.
  EXPECT_EQ(trapped->respawns, before + 1);
}

// Custom leaves the drivers' authored tuning.
INSTANTIATE_TEST_SUITE_P(OpponentControl, MixedGridRace,
                         ::testing::Values(GridCase{"Easy", "Easy", AiDifficulty::Easy},
                                           GridCase{"Medium", "Medium", AiDifficulty::Meduim},
                                           GridCase{"Hard", "Hard", AiDifficulty::Hard},
                                           GridCase{"Custom", "Custom", AiDifficulty::Custom}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
