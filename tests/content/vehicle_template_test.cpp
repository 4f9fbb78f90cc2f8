// The vehicle templates: each spawns from its template on a shipped track,
// settles on its four wheels, and drives; and with the computer at every
// wheel, a race on each shipped track goes round a whole lap inside the
// barriers.
#include "content/builder/scene/track_object.h"
#include "content/builder/track/track_meshes.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/find.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"
#include "race/core/progress_tracker.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "scene_fixture.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/car/vexa_car_controller.h"

using namespace content;

namespace {

class ContentVehicle : public ContentSceneTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ContentVehicle, SpawnsSettlesOnItsWheelsAndDrives) {
  GameContent& gc = GameContent::Instance();
  engine::SceneManager::RegisterScene("Straight", [&](engine::Scene& s) { BuildLevelObject(s, gc.track(0), "Level"); });
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Straight"));
  const TrackMarkers& markers = gc.track(0).markers;
  const engine::GameObject* templ = gc.playerTemplates().at(GetParam()).Get();
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(templ->tag(), "Player");
  engine::GameObject* car = engine::Instantiate(templ, markers.grid[0].position, markers.grid[0].rotation);
  auto* controller = car->GetComponent<Vexa_CarControllerV3>();
  auto* body = car->GetComponent<engine::Rigidbody>();
  ASSERT_TRUE(controller && body);
  EXPECT_FALSE(controller->canControl) << "held until the race starts";
  EXPECT_EQ(car->GetComponent<Statistics>()->racerDetails.vehicleName, gc.catalogue().vehicles[GetParam()].entry.name);

  Frames(75);
  const auto wheels = car->GetComponentsInChildren<engine::WheelCollider>();
  ASSERT_EQ(wheels.size(), 4u);
  for (engine::WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded()) << w->name();
  EXPECT_GT(car->transform()->up().y, 0.99f);
  EXPECT_LT(engine::Vec3::Magnitude(body->velocity()), 0.3f);
  const TrackLayout& layout = gc.catalogue().tracks[0].layout;
  EXPECT_LT(std::fabs(layout.Project(car->transform()->position()).height), 0.3f) << "resting on the road";

  const engine::Vector3 start = car->transform()->position();
  const engine::Vector3 ahead = car->transform()->forward();
  controller->canControl = true;
  controller->externalController = true;
  for (int i = 0; i < 200; ++i) {
    controller->input.gasInput = 1.0f;
    controller->input.brakeInput = 0.0f;
    controller->input.steerInput = 0.0f;
    controller->input.handbrakeInput = 0.0f;
    Frames(1);
  }
  EXPECT_GT(engine::Vec3::Dot(car->transform()->position() - start, ahead), 20.0f);
  EXPECT_GT(controller->speed, 35.0f);
  EXPECT_GT(engine::Vec3::Dot(car->transform()->forward(), ahead), 0.95f);
  EXPECT_GT(car->transform()->up().y, 0.95f);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, ContentVehicle,
                         ::testing::Range<size_t>(0, GameContent::Instance().catalogue().vehicles.size()),
                         [](const auto& info) { return "FormulaCar" + std::to_string(info.param + 1); });

class ContentTrackRace : public ContentSceneTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ContentTrackRace, ComputerDriversLapTheTrackOnTheirWheels) {
  const ContentCatalogue& c = GameContent::Instance().catalogue();
  const CatalogueTrack& track = c.tracks.at(GetParam());
  engine::PlayerPrefs::SetInt("TrackIndex", static_cast<int>(GetParam()));
  engine::PlayerPrefs::SetInt("PlayerVehicleIndex", static_cast<int>(GetParam() % c.vehicles.size()));
  engine::PlayerPrefs::SetString("RaceType", "Circuit");
  engine::PlayerPrefs::SetString("AiDifficulty", "Hard");
  engine::PlayerPrefs::SetInt("Opponents", 3);
  engine::PlayerPrefs::SetInt("Laps", 10);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(track.entry.sceneName));
  RaceManager* race = RaceManager::instance.Get();
  ASSERT_TRUE(race && race->player);
  HandToComputerDriver(*race->player.Get());
  for (int i = 0; i < 1500 && !race->raceStarted; ++i) Frames(1);
  ASSERT_TRUE(race->raceStarted);

  const auto racers = engine::FindObjectsOfType<Statistics>();
  ASSERT_EQ(racers.size(), 4u);
  const float lap = track.layout.length();
  // Frames in which some car stands beyond a barrier, off the track.
  int outsideFrames = 0;
  auto allLapped = [&] {
    for (Statistics* s : racers)
      if (s->GetComponent<ProgressTracker>()->progressDistance < lap) return false;
    return true;
  };
  for (int i = 0; i < 150 * 50 && !allLapped(); ++i) {
    Frames(1);
    for (Statistics* s : racers) {
      const RoadProjection p = track.layout.Project(s->transform()->position());
      if (std::fabs(p.lateral) > CrossSectionAt(track.layout, track.layout.At(p.s)).barrierOuter + 0.5f)
        ++outsideFrames;
    }
  }
  for (Statistics* s : racers)
    EXPECT_GE(s->GetComponent<ProgressTracker>()->progressDistance, lap) << s->name() << " went round";
  EXPECT_EQ(outsideFrames, 0) << "the barriers keep every car on the track";
}

INSTANTIATE_TEST_SUITE_P(Tracks, ContentTrackRace,
                         ::testing::Range<size_t>(0, GameContent::Instance().catalogue().tracks.size()),
                         [](const auto& info) { return GameContent::Instance().catalogue().tracks[info.param].entry.sceneName; });

}  // namespace
