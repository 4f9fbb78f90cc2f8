// The vehicle templates: each spawns from its template on a shipped track,
// settles on its four wheels, and drives; and with the computer at every
// wheel, a race on each shipped track goes round a whole lap inside the
// barriers.
#include "content/builder/scene/vehicle_template.h"

#include "content/builder/scene/track_object.h"
#include "content/builder/track/track_meshes.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/resources/resources.h"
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

// Puts the catalogue's vehicles and tracks through running scenes, then checks the limits on
// vehicle values with no scene at all. FormulaCarIndices picks catalogue positions, which serve
// both as test parameters and as the player's vehicle choice in the preferences. The first suite
// places one car itself and drives it by writing the controller's input. The second starts a race
// through stored preferences and a scene load, and leaves the driving to the computer. The last
// test edits a good vehicle's data in memory and expects CheckVehicleBlueprint to name the changed
// field.
class ContentVehicle : public ContentSceneTest, public ::testing::WithParamInterface<size_t> {};

// The catalogue's formula cars (the vehicles on the vehicle-physics controller).
std::vector<size_t> FormulaCarIndices() {
  std::vector<size_t> out;
  const auto& vehicles = GameContent::Instance().catalogue().vehicles;
  // The result holds positions in the full catalogue, not a fresh count: with a kit vehicle at 0
  // and formula cars at 1 and 2 it is {1, 2}. Callers use the numbers to index the catalogue and
  // the player templates directly.
  for (size_t i = 0; i < vehicles.size(); ++i)
    if (!vehicles[i].data.isKitVehicle()) out.push_back(i);
  return out;
}

TEST_P(ContentVehicle, SpawnsSettlesOnItsWheelsAndDrives) {
  GameContent& gc = GameContent::Instance();
  engine::SceneManager::RegisterScene(
      "Straight", [&](engine::Scene& s) { BuildLevelObject(s, gc.track(0), "Level"); });
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Straight"));
  const TrackMarkers& markers = gc.track(0).markers;
  // The same parameter indexes the templates here and the catalogue's vehicles below, so both
  // lists have to keep the same order.
  const engine::GameObject* templ = gc.playerTemplates().at(GetParam()).Get();
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(templ->tag(), "Player");
  engine::GameObject* car =
      engine::Instantiate(templ, markers.grid[0].position, markers.grid[0].rotation);
  auto* controller = car->GetComponent<Vexa_CarControllerV3>();
  auto* body = car->GetComponent<engine::Rigidbody>();
  ASSERT_TRUE(controller && body);
  EXPECT_FALSE(controller->canControl) << "held until the race starts";
  EXPECT_EQ(car->GetComponent<Statistics>()->racerDetails.vehicleName,
            gc.catalogue().vehicles[GetParam()].entry.name);

  // canControl is still false here, so the car drops onto its wheels and comes to rest before
  // anything is measured.
  Frames(75);
  const auto wheels = car->GetComponentsInChildren<engine::WheelCollider>();
  ASSERT_EQ(wheels.size(), 4u);
  for (engine::WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded()) << w->name();
  // The y of the up vector is the cosine of the tilt, so 0.99 allows about 8 degrees. The 0.95
  // used after the drive allows about 18.
  EXPECT_GT(car->transform()->up().y, 0.99f);
  EXPECT_LT(engine::Vec3::Magnitude(body->velocity()), 0.3f);
  const TrackLayout& layout = gc.catalogue().tracks[0].layout;
  EXPECT_LT(std::fabs(layout.Project(car->transform()->position()).height), 0.3f)
      << "resting on the road";

  // Taken after settling, so the drop onto the road does not count as distance driven.
  const engine::Vector3 start = car->transform()->position();
  const engine::Vector3 ahead = car->transform()->forward();
  controller->canControl = true;
  controller->externalController = true;
  // The inputs are written again before each frame, so a step starts from full throttle and
  // straight wheels whatever the frame before left in them.
  for (int i = 0; i < 200; ++i) {
    controller->input.gasInput = 1.0f;
    controller->input.brakeInput = 0.0f;
    controller->input.steerInput = 0.0f;
    controller->input.handbrakeInput = 0.0f;
    Frames(1);
  }
  // The dot product with the starting heading counts only movement along it; sliding sideways adds
  // nothing and rolling back subtracts.
  EXPECT_GT(engine::Vec3::Dot(car->transform()->position() - start, ahead), 20.0f);
  EXPECT_GT(controller->speed, 35.0f);
  EXPECT_GT(engine::Vec3::Dot(car->transform()->forward(), ahead), 0.95f);
  EXPECT_GT(car->transform()->up().y, 0.95f);
}

// The generator runs while googletest registers its tests, before any SetUp, so the catalogue has
// to be readable that early.
INSTANTIATE_TEST_SUITE_P(Vehicles, ContentVehicle, ::testing::ValuesIn(FormulaCarIndices()),
                         [](const auto& info) {
                           // Numbered by catalogue position plus one: parameter 0 becomes
                           // FormulaCar1, and a kit vehicle in between leaves a gap in the
                           // numbers.
                           return "FormulaCar" + std::to_string(info.param + 1);
                         });

// A separate fixture because its parameter is a track index, while ContentVehicle's is a vehicle
// index, and googletest ties an instantiation to one fixture.
class ContentTrackRace : public ContentSceneTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ContentTrackRace, ComputerDriversLapTheTrackOnTheirWheels) {
  const ContentCatalogue& c = GameContent::Instance().catalogue();
  const CatalogueTrack& track = c.tracks.at(GetParam());
  // The race takes its setup from these preferences, so they are stored before the scene is
  // loaded.
  engine::PlayerPrefs::SetInt("TrackIndex", static_cast<int>(GetParam()));
  const std::vector<size_t> formulaCars = FormulaCarIndices();
  // Tracks take the formula cars in turn: with three cars, track 4 gets the one at list position
  // 1. The list must not be empty, or the remainder has no divisor.
  engine::PlayerPrefs::SetInt("PlayerVehicleIndex",
                              static_cast<int>(formulaCars[GetParam() % formulaCars.size()]));
  engine::PlayerPrefs::SetString("RaceType", "Circuit");
  engine::PlayerPrefs::SetString("AiDifficulty", "Hard");
  engine::PlayerPrefs::SetInt("Opponents", 3);
  engine::PlayerPrefs::SetInt("Laps", 10);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(track.entry.sceneName));
  RaceManager* race = RaceManager::instance.Get();
  ASSERT_TRUE(race && race->player);
  // The player's car would otherwise wait for input, and the lap check below covers it along with
  // the opponents.
  HandToComputerDriver(*race->player.Get());
  for (int i = 0; i < 1500 && !race->raceStarted; ++i) Frames(1);
  ASSERT_TRUE(race->raceStarted);

  const auto racers = engine::FindObjectsOfType<Statistics>();
  // Three opponents plus the player.
  ASSERT_EQ(racers.size(), 4u);
  const float lap = track.layout.length();
  // Frames in which some car stands beyond a barrier, off the track.
  int outsideFrames = 0;
  auto allLapped = [&] {
    for (Statistics* s : racers)
      if (s->GetComponent<ProgressTracker>()->progressDistance < lap) return false;
    return true;
  };
  // At most 7500 frames, ending early once all have lapped. Reaching the limit is not a failure in
  // itself; the checks after the loop name the racers that fell short.
  for (int i = 0; i < 150 * 50 && !allLapped(); ++i) {
    Frames(1);
    for (Statistics* s : racers) {
      const RoadProjection p = track.layout.Project(s->transform()->position());
      // The sign of the lateral offset tells the side, so its size is compared with the barrier's
      // outer edge at that place on the track, plus half a unit of margin. An edge at 8 counts a
      // car from beyond 8.5. Two cars outside in one frame add two.
      if (std::fabs(p.lateral) >
          CrossSectionAt(track.layout, track.layout.At(p.s)).barrierOuter + 0.5f)
        ++outsideFrames;
    }
  }
  for (Statistics* s : racers)
    EXPECT_GE(s->GetComponent<ProgressTracker>()->progressDistance, lap)
        << s->name() << " went round";
  EXPECT_EQ(outsideFrames, 0) << "the barriers keep every car on the track";
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, ContentTrackRace,
    ::testing::Range<size_t>(0, GameContent::Instance().catalogue().tracks.size()),
    [](const auto& info) {
      // googletest accepts only letters, digits and underscores in these names and wants them
      // unique, which the scene names therefore have to satisfy.
      return GameContent::Instance().catalogue().tracks[info.param].entry.sceneName;
    });

}  // namespace

namespace {

// Values outside what a car can be are refused when the vehicle file loads,
// naming the file and the field, instead of reaching the physics (a mass of
// 1e30 put 30,195 "lost its state" lines in one race) or passing silently.
TEST(ContentVehicleValues, OutOfRangeValuesAreRefusedNamingFileAndField) {
  const struct {
    const char* name;
    const char* pointer;  // JSON pointer under the file's "vehicle" object
    Json value;
    // The dotted path from the top of the file: "/body/mass" under "vehicle" is reported as
    // "vehicle.body.mass".
    const char* field;
  } cases[] = {
      {"HugeMass", "/body/mass", 1e30, "vehicle.body.mass"},
      {"NoMass", "/body/mass", 0, "vehicle.body.mass"},
      {"HugeTorque", "/tuning/engineTorque", 1e30, "vehicle.tuning.engineTorque"},
      {"NegativeBrakes", "/tuning/brakeTorque", -1, "vehicle.tuning.brakeTorque"},
      {"NoGears", "/tuning/totalGears", 0, "vehicle.tuning.totalGears"},
      {"HundredGears", "/tuning/totalGears", 100, "vehicle.tuning.totalGears"},
      {"GearsPastInt", "/tuning/totalGears", 4294967296LL, "vehicle.tuning.totalGears"},
      {"RevLimitUnderIdle", "/tuning/maxEngineRPM", 900, "vehicle.tuning.maxEngineRPM"},
      {"SteerAroundTheClock", "/tuning/steerAngle", 720, "vehicle.tuning.steerAngle"},
      {"TopSpeedOfLight", "/tuning/maxspeed", 3e8, "vehicle.tuning.maxspeed"},
      {"HelperStrengthAboveOne", "/tuning/ESPStrength", 2, "vehicle.tuning.ESPStrength"},
      {"FlatWheels", "/wheels/radius", 0, "vehicle.wheels.radius"},
      {"SpringPastAnything", "/wheels/spring", 1e12, "vehicle.wheels.spring"},
      {"GripOfGlue", "/wheels/sidewaysFriction/extremumValue", 1e6,
       "vehicle.wheels.sidewaysFriction.extremumValue"},
      {"BodyOfAKilometre", "/body/size", Json::array({1.8, 0.6, 1000}), "vehicle.body.size"},
      {"CurveKeyNegative", "/tuning/engineTorqueCurve", Json::parse("[[[0, 1], [-5, 2]]]"),
       "vehicle.tuning.engineTorqueCurve"},
      {"MisspeltKey", "/tuning/engineTorq", 100, "vehicle.tuning.engineTorq"},
  };
  const std::string file = engine::Resources::ContentDirectory() + "/vehicles/formula_car_1.json";
  Loaded<VehicleData> good = ReadVehicleData(file);
  ASSERT_TRUE(good.ok()) << good.error().ToString();
  // The unchanged vehicle has to pass first, so a refusal further down can only come from the one
  // value that case changes.
  ASSERT_FALSE(CheckVehicleBlueprint(CatalogueVehicle{{}, good.value(), {}}).has_value());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case keeps one bad value from carrying over into the next.
    VehicleData data = good.value();
    // Indexing by pointer creates a key that is not there, which is how the MisspeltKey case adds
    // an unknown field instead of replacing a value.
    data.vehicle[Json::json_pointer(c.pointer)] = c.value;
    const std::optional<LoadError> fault = CheckVehicleBlueprint(CatalogueVehicle{{}, data, {}});
    ASSERT_TRUE(fault.has_value());
    // The check is handed only the data, so the path has to have travelled with it from
    // ReadVehicleData.
    EXPECT_EQ(fault->file, file);
    EXPECT_EQ(fault->field, c.field) << fault->ToString();
  }
}

}  // namespace
