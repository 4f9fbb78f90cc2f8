// Opponent drivers in a whole race on a shipped track: the race scene as the
// menu would start it (4 opponents, 2 laps, a circuit race), the player's car
// handed to the computer driver as the headless race command does, run until
// every opponent has finished its laps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "race/core/race_manager.h"
#include "race/core/race_vehicle.h"
#include "race/core/statistics.h"
#include "race/core/waypoint_circuit.h"
#include "tests/support/engine_test.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/ai/vexa_ai_car_controller.h"

namespace {

using engine::PlayerPrefs;

class OpponentRace : public EngineTest {
 protected:
  void SetUp() override {
    setenv("RACER_AUDIO", "null", 0);
    engine::AudioSystem::Instance().Open(engine::AudioOutput::Null);
  }

  // Writes the race set-up the way the menu does, for catalogue track
  // `track` (0-based), and loads its scene.
  void StartRace(size_t track, int opponents, int laps) {
    const auto& catalogue = content::GameContent::Instance().catalogue();
    ASSERT_LT(track, catalogue.tracks.size());
    const auto& entry = catalogue.tracks[track].entry;
    PlayerPrefs::SetInt("SelectedTrack", static_cast<int>(track));
    PlayerPrefs::SetInt("TrackIndex", static_cast<int>(track));
    PlayerPrefs::SetInt("PlayerVehicleIndex", 0);
    PlayerPrefs::SetString("RaceType", "Circuit");
    PlayerPrefs::SetString("AiDifficulty", "Medium");
    PlayerPrefs::SetInt("Opponents", opponents);
    PlayerPrefs::SetInt("Laps", laps);
    content::RegisterRaceScenes();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(entry.sceneName)) << entry.sceneName;
  }

  // The spawned opponents (every racer but the player).
  static std::vector<Statistics*> Opponents() {
    std::vector<Statistics*> out;
    for (Statistics* s : engine::FindObjectsOfType<Statistics>())
      if (!s->IsPlayer()) out.push_back(s);
    return out;
  }
};

TEST_F(OpponentRace, FourOpponentsFinishTwoLapsOfTheSpeedway) {
  StartRace(0, 4, 2);
  float lowestNode = 1e9f;
  if (auto* circuit = engine::FindObjectOfType<WaypointCircuit>())
    for (const auto& node : circuit->Waypoints())
      if (node) lowestNode = std::min(lowestNode, node->position().y);

  bool handed = false;
  float lowestCar = 1e9f;
  const int frames = 400 * 50;  // 400 s of racing at most
  int frame = 0;
  std::vector<Statistics*> opponents;
  for (; frame < frames; ++frame) {
    engine::FrameLoop::Frame(0.02f);
    RaceManager* race = RaceManager::instance.Get();
    ASSERT_NE(race, nullptr);
    if (!handed && race->GetSpawnedPlayer())
      handed = HandToComputerDriver(*race->GetSpawnedPlayer()) != nullptr;
    opponents = Opponents();
    bool allFinished = !opponents.empty();
    for (Statistics* s : opponents) {
      lowestCar = std::min(lowestCar, s->transform()->position().y);
      allFinished = allFinished && s->finishedRace;
    }
    if (allFinished) break;
  }
  ASSERT_TRUE(handed);
  ASSERT_EQ(opponents.size(), 4u);
  for (Statistics* s : opponents) {
    SCOPED_TRACE(s->racerDetails.racerName);
    EXPECT_TRUE(s->finishedRace);
    EXPECT_FALSE(s->knockedOut);
    EXPECT_GT(s->bestLapCounter, 0.0f);
    ASSERT_NE(s->GetComponent<Vexa_AICarController>(), nullptr);
  }
  EXPECT_LT(frame, frames) << "not every opponent finished within 400 s";
  EXPECT_GT(lowestCar, lowestNode - 5.0f) << "a car fell off the track";
}

// A car walled in off the track (in the speedway's infield) cannot drive
// back: the driver has the race put it back on the road at its last node.
enum class Trap { InfieldPen, BelowTheRoad };

class OpponentOffTheTrack : public OpponentRace, public ::testing::WithParamInterface<Trap> {};

// A car penned in the infield, or dropped onto the land beside the raised
// straight (it can drive along down there but never back up), is put back
// on the road within the driver's 10 s.
TEST_P(OpponentOffTheTrack, IsPutBackOnTheRoad) {
  StartRace(0, 4, 2);
  RaceManager* race = nullptr;
  for (int i = 0; i < 60 * 50; ++i) {
    engine::FrameLoop::Frame(0.02f);
    race = RaceManager::instance.Get();
    if (race && race->raceStarted && engine::Time::time > 20.0) break;
  }
  ASSERT_TRUE(race && race->raceStarted);
  std::vector<Statistics*> opponents = Opponents();
  ASSERT_FALSE(opponents.empty());
  Statistics* trapped = opponents.front();
  auto* circuit = engine::FindObjectOfType<WaypointCircuit>();
  ASSERT_NE(circuit, nullptr);
  engine::NavMeshHit road;
  engine::Vector3 at{0.0f};
  engine::Quaternion facing = engine::Quat::identity;

  if (GetParam() == Trap::InfieldPen) {
    // The middle of the route's nodes, far from the road, walled in.
    for (const auto& node : circuit->Waypoints()) at += node->position();
    at /= static_cast<float>(circuit->Waypoints().size());
    ASSERT_FALSE(engine::NavMesh::Active()->SamplePosition(at, 7.0f, road));
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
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
  } else {
    // On the land 4 m outside the barrier beside the first straight, facing
    // along it: the mesh's edge is within reach sideways, but metres above.
    const engine::Transform* node = circuit->Waypoints()[3].Get();
    const engine::Vector3 side = node->right() * 18.0f;
    engine::RaycastHit ground;
    ASSERT_TRUE(engine::Physics::Raycast(node->position() + side + engine::Vector3(0, 20, 0),
                                         engine::Vec3::down, ground, 100.0f));
    at = ground.point;
    ASSERT_LT(at.y, node->position().y - 2.0f) << "the straight is raised above the land";
    facing = node->rotation();
  }
  auto* vehicle = trapped->GetComponent<RaceVehicle>();
  ASSERT_NE(vehicle, nullptr);
  vehicle->Teleport(at + engine::Vector3(0, 0.5f, 0), facing);

  engine::LogCapture log;
  bool back = false;
  for (int i = 0; i < 12 * 50 && !back; ++i) {
    engine::FrameLoop::Frame(0.02f);
    back = engine::NavMesh::Active()->SamplePosition(trapped->transform()->position(), 2.0f, road);
  }
  EXPECT_TRUE(back) << "still off the road after 12 s";
  EXPECT_EQ(log.Count("it is put back on the track"), 1);
}

INSTANTIATE_TEST_SUITE_P(OpponentRace, OpponentOffTheTrack,
                         ::testing::Values(Trap::InfieldPen, Trap::BelowTheRoad),
                         [](const auto& info) {
                           return info.param == Trap::InfieldPen ? "InfieldPen" : "BelowTheRoad";
                         });

}  // namespace
