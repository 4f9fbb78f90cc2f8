// The race kit's vehicles of the catalogue: each template spawns on a
// shipped track, settles upright on its wheels, is held until released,
// and then drives up the road; as the player's vehicle of a race scene it
// is held on the grid and released by the start.
#include "content/builder/scene/game_content.h"
#include "content/builder/scene/track_object.h"
#include "engine/physics/wheel_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "race_ui/race_ui.h"
#include "scene_fixture.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/kit/kit_vehicle.h"

using namespace content;

namespace {

// The results are positions in the whole catalogue, not among the kit vehicles alone, so the same
// number serves playerTemplates(), the catalogue's vehicles and the PlayerVehicleIndex preference.
// With kit vehicles at places 1 and 4 it returns 1 and 4.
std::vector<size_t> KitVehicleIndices() {
  std::vector<size_t> out;
  const auto& vehicles = GameContent::Instance().catalogue().vehicles;
  for (size_t i = 0; i < vehicles.size(); ++i)
    if (vehicles[i].data.isKitVehicle()) out.push_back(i);
  return out;
}

// The parameter is a catalogue index from KitVehicleIndices, so every test below runs once for
// each kit vehicle.
class ContentKitVehicle : public ContentSceneTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ContentKitVehicle, SpawnsSettlesUprightAndDrivesUpTheRoad) {
  GameContent& gc = GameContent::Instance();
  // This scene is built from the level alone, so the test itself spawns the vehicle, releases it
  // and presses the gas, where the later tests leave the release to the race.
  engine::SceneManager::RegisterScene(
      "Straight", [&](engine::Scene& s) { BuildLevelObject(s, gc.track(0), "Level"); });
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Straight"));
  const TrackMarkers& markers = gc.track(0).markers;
  const engine::GameObject* templ = gc.playerTemplates().at(GetParam()).Get();
  ASSERT_NE(templ, nullptr);
  engine::GameObject* go =
      engine::Instantiate(templ, markers.grid[0].position, markers.grid[0].rotation);
  auto* vehicle = go->GetComponent<KitVehicle>();
  ASSERT_NE(vehicle, nullptr);
  EXPECT_FALSE(vehicle->controllable) << "held until the race starts";
  EXPECT_EQ(go->GetComponent<Statistics>()->racerDetails.vehicleName,
            gc.catalogue().vehicles[GetParam()].entry.name);
  // A frame counts as 0.02 s, so the vehicle gets 1.5 s to drop onto its wheels before they are
  // checked for contact.
  Frames(75);
  for (engine::WheelCollider* w : go->GetComponentsInChildren<engine::WheelCollider>())
    EXPECT_TRUE(w->isGrounded()) << w->name();
  // An up.y of 0.99 allows a lean of about 8 degrees.
  EXPECT_GT(go->transform()->up().y, 0.99f);

  // Position and heading are taken after the settling, so the movement of the drop does not count
  // towards the distance driven.
  const engine::Vector3 start = go->transform()->position();
  const engine::Vector3 ahead = go->transform()->forward();
  vehicle->controllable = true;
  // The gas stays pressed over the 200 frames that follow, which are 4 s of driving.
  vehicle->input.gasInput = 1.0f;
  Frames(200);
  // The dot product measures only the distance along the starting heading: 35 ahead and 10 to the
  // side counts as 35, and driving backwards counts as negative.
  EXPECT_GT(engine::Vec3::Dot(go->transform()->position() - start, ahead), 30.0f);
  EXPECT_GT(vehicle->currentSpeed, 40.0f);
  // The heading may turn by about 18 degrees at most from where it started, and the same bound
  // holds for the lean below.
  EXPECT_GT(engine::Vec3::Dot(go->transform()->forward(), ahead), 0.95f);
  EXPECT_GT(go->transform()->up().y, 0.95f);
}

TEST_P(ContentKitVehicle, AsThePlayersVehicleItIsHeldOnTheGridUntilTheStart) {
  const ContentCatalogue& c = GameContent::Instance().catalogue();
  // The choices have to be in the preferences before the scene loads, because the player's vehicle
  // is expected to exist as soon as LoadSceneNow returns, with no frame run in between.
  engine::PlayerPrefs::SetInt("TrackIndex", 0);
  engine::PlayerPrefs::SetInt("PlayerVehicleIndex", static_cast<int>(GetParam()));
  engine::PlayerPrefs::SetString("RaceType", "Circuit");
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(c.tracks[0].entry.sceneName));
  RaceManager* race = RaceManager::instance.Get();
  ASSERT_TRUE(race && race->player);
  auto* vehicle = race->player.Get()->GetComponent<KitVehicle>();
  ASSERT_NE(vehicle, nullptr);
  EXPECT_FALSE(vehicle->controllable);
  // The wait is limited to 1500 frames, 30 s, so a race that never starts fails at the assertion
  // below instead of hanging the test.
  for (int i = 0; i < 1500 && !race->raceStarted; ++i) Frames(1);
  ASSERT_TRUE(race->raceStarted);
  EXPECT_TRUE(vehicle->controllable);
}

// The computer drives the race-kit vehicle as the player's racer: it
// finishes two laps of a shipped track, on its wheels, never standing 10 s.
TEST_P(ContentKitVehicle, UnderTheComputerItFinishesTwoLapsOfAShippedTrack) {
  const ContentCatalogue& c = GameContent::Instance().catalogue();
  engine::PlayerPrefs::SetInt("TrackIndex", 2);
  engine::PlayerPrefs::SetInt("PlayerVehicleIndex", static_cast<int>(GetParam()));
  engine::PlayerPrefs::SetString("RaceType", "Circuit");
  engine::PlayerPrefs::SetString("AiDifficulty", "Medium");
  engine::PlayerPrefs::SetInt("Opponents", 3);
  engine::PlayerPrefs::SetInt("Laps", 2);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(c.tracks[2].entry.sceneName));
  RaceManager* race = RaceManager::instance.Get();
  ASSERT_TRUE(race && race->player);
  engine::GameObject* player = race->player.Get();
  // The computer takes over before the start, so the vehicle is driven from the moment the race
  // releases it.
  ASSERT_NE(HandToComputer(*player), nullptr);
  auto* stats = player->GetComponent<Statistics>();
  auto* vehicle = player->GetComponent<KitVehicle>();
  float still = 0.0f, longestStill = 0.0f, lowestUp = 1.0f;
  // The limit is 20000 frames, 400 s of race time including the countdown; the loop ends earlier
  // once the racer has finished.
  for (int i = 0; i < 400 * 50 && !stats->finishedRace; ++i) {
    Frames(1);
    // Standing on the grid during the countdown is no fault of the driver, so those frames are
    // left out of both measurements.
    if (!race->raceStarted) continue;
    // One frame at speed 3 or more sets the count back to zero, so only unbroken standing adds up:
    // 200 slow frames in a row make 4 s, and about 500 reach the limit of 10 s.
    still = vehicle->currentSpeed < 3.0f ? still + 0.02f : 0.0f;
    longestStill = std::max(longestStill, still);
    lowestUp = std::min(lowestUp, player->transform()->up().y);
  }
  EXPECT_TRUE(stats->finishedRace);
  EXPECT_EQ(race->totalLaps, 2);
  EXPECT_LT(longestStill, 10.0f);
  // An up.y of 0.5 is a tilt of 60 degrees, and the lowest value of the whole race counts, not the
  // one at the finish.
  EXPECT_GT(lowestUp, 0.5f) << "never on its side or roof";
}

// The race display's gauges read the race-kit controller: its whole speed
// with the unit's name, its display gear, its nitro tank.
TEST_P(ContentKitVehicle, TheGaugesShowItsSpeedUnitGearAndNitro) {
  const ContentCatalogue& c = GameContent::Instance().catalogue();
  engine::PlayerPrefs::SetInt("TrackIndex", 0);
  engine::PlayerPrefs::SetInt("PlayerVehicleIndex", static_cast<int>(GetParam()));
  engine::PlayerPrefs::SetString("RaceType", "Circuit");
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(c.tracks[0].entry.sceneName));
  RaceManager* race = RaceManager::instance.Get();
  ASSERT_TRUE(race && race->player);
  engine::GameObject* player = race->player.Get();
  ASSERT_NE(HandToComputer(*player), nullptr);
  auto* vehicle = player->GetComponent<KitVehicle>();
  for (int i = 0; i < 1500 && !race->raceStarted; ++i) Frames(1);
  // These 400 frames are 8 s of driving, meant to bring the vehicle past speed 30 and into second
  // gear or higher, as checked below.
  Frames(400);
  vehicle->SetNitro(40.0f);
  // The display reads the controller in the same frame as it updates: the
  // value shown is this frame's or the last one's.
  const float before = vehicle->currentSpeed;
  // The gear may change during the single frame that follows, so the old one is kept as an
  // accepted reading, like the old speed.
  const int gearBefore = vehicle->currentGear;
  Frames(1);
  const VehicleUI& v = RaceUI::instance.Get()->vehicleUI;
  ASSERT_GT(vehicle->currentSpeed, 30.0f);
  const std::string shown = v.currentSpeed.Get()->text;
  // The speed is cut to a whole number, not rounded: 87.9 reads "87KPH".
  EXPECT_TRUE(shown == std::to_string(static_cast<int>(vehicle->currentSpeed)) + "KPH" ||
              shown == std::to_string(static_cast<int>(before)) + "KPH")
      << shown;
  const std::string gear = v.currentGear.Get()->text;
  EXPECT_TRUE(gear == std::to_string(vehicle->currentGear) || gear == std::to_string(gearBefore))
      << gear;
  EXPECT_GE(vehicle->currentGear, 2);
  // SetNitro takes a percentage while nitroCapacity and the bar run on a scale of 0 to 1, so 40
  // should read about 0.4. The bar has to match the tank closely; the tank itself gets a wider
  // margin for the frame run since it was set.
  EXPECT_NEAR(v.nitroBar.Get()->fillAmount(), vehicle->nitroCapacity, 1e-6f);
  EXPECT_NEAR(vehicle->nitroCapacity, 0.4f, 0.05f) << "the tank holds what SetNitro put in";
}

INSTANTIATE_TEST_SUITE_P(
    KitVehicles, ContentKitVehicle, ::testing::ValuesIn(KitVehicleIndices()), [](const auto& info) {
      // GoogleTest needs test names that are unique and made of letters, digits and underscores,
      // so the resource names of the kit vehicles have to keep to that.
      return GameContent::Instance().catalogue().vehicles[info.param].data.resourceName;
    });

}  // namespace
