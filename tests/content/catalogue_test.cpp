// The catalogue and the vehicle files: the shipped content covers what the
// game needs, and faulty entries or files are left out with an error that
// names the file and the field while the rest loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "content/builder/catalogue/content_catalogue.h"
#include "content/builder/vehicle/formula_car_mesh.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

using namespace content;

namespace {

// Loads the real content folder, so an edit to a shipped file can fail here without any change to
// the code. The `front()` calls in the messages run only when the check fails, when the list is
// not empty.
TEST(ContentShippedCatalogue, LoadsEveryEntryWithoutComplaint) {
  // Must exist before the load, or the messages logged by it would be missed.
  engine::LogCapture log;
  const ContentCatalogue c = LoadContentCatalogue(engine::Resources::ContentDirectory());
  EXPECT_TRUE(c.errors.empty()) << c.errors.front().ToString();
  EXPECT_TRUE(c.warnings.empty()) << c.warnings.front();
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);

  // Stops the test before the loop would index past the end. More vehicles may follow, but the
  // first six must be the formula cars in order.
  ASSERT_GE(c.vehicles.size(), 6u);
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(c.vehicles[i].entry.name, "Formula Car " + std::to_string(i + 1));
  EXPECT_TRUE(c.vehicles.front().entry.unlocked);

  ASSERT_GE(c.tracks.size(), 6u);
  // Sets drop duplicates, so their sizes at the end count the different race types and scenes.
  std::set<int> raceTypes;
  std::set<std::string> scenes;
  for (size_t i = 0; i < c.tracks.size(); ++i) {
    const CatalogueTrack& t = c.tracks[i];
    EXPECT_EQ(t.entry.name, "Track #" + std::to_string(i + 1));
    raceTypes.insert(t.entry.raceTypeValue);
    scenes.insert(t.entry.sceneName);
    // The player needs a grid slot besides the opponents: a track with 3 opponents needs at least
    // 4 slots.
    EXPECT_LE(t.entry.aiCount + 1, t.layout.data().markers.gridSlots) << t.entry.name;
  }
  EXPECT_EQ(raceTypes.size(), 7u) << "the career covers every race type";
  EXPECT_EQ(scenes.size(), c.tracks.size()) << "each track has a scene of its own";
  EXPECT_TRUE(c.tracks.front().entry.unlocked);
  EXPECT_GE(c.tournament.tracks.size(), 2u);
  EXPECT_EQ(c.tournament.sceneName, "CarRace");
}

// Puts each property into a set. A set as large as the number of formula cars means that no two of
// them share the value. Kit vehicles are left out of both the sets and the count, so adding one
// does not affect the result.
TEST(ContentShippedCatalogue, FormulaCarsDifferInCharacter) {
  const ContentCatalogue c = LoadContentCatalogue(engine::Resources::ContentDirectory());
  std::set<std::string> drives, torques, topSpeeds, masses, bodies;
  std::set<bool> nitrous;
  size_t formulaCars = 0;
  for (const CatalogueVehicle& v : c.vehicles) {
    if (v.data.isKitVehicle()) continue;
    ++formulaCars;
    const Json& t = v.data.vehicle["tuning"];
    drives.insert(t["_wheelTypeChoise"].get<std::string>());
    torques.insert(t["engineTorque"].dump());
    topSpeeds.insert(t["maxspeed"].dump());
    masses.insert(v.data.vehicle["body"]["mass"].dump());
    nitrous.insert(t["useNOS"].get<bool>());
    const engine::Color b = v.data.look.body;
    bodies.insert(std::to_string(b.r) + std::to_string(b.g) + std::to_string(b.b));
  }
  // Unlike torque, speed, mass and colour, drive types may repeat between cars, but each of the
  // three must occur and no other may. In the same way, two values for nitrous mean that some cars
  // have it and some do not.
  EXPECT_EQ(drives, (std::set<std::string>{"BIASED", "FWD", "RWD"}));
  EXPECT_EQ(nitrous.size(), 2u);
  EXPECT_EQ(torques.size(), formulaCars);
  EXPECT_EQ(topSpeeds.size(), formulaCars);
  EXPECT_EQ(masses.size(), formulaCars);
  EXPECT_EQ(bodies.size(), formulaCars);
}

// One way to spoil a valid catalogue: `edit` changes a single entry, and `field` is the path the
// parser must blame for it. `name` becomes part of the test's name.
struct BadEntryCase {
  const char* name;
  std::function<void(Json&)> edit;
  const char* field;
};
// GoogleTest finds this by the argument's type and prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const BadEntryCase& c, std::ostream* os) { *os << c.name; }

// A catalogue in which each entry is valid, as the base for the tests to break. The tracks share
// one file, which is allowed, but each has its own scene, which is required. The files named here
// matter only to the tests that load a folder, and those must point the entries at files that
// exist there.
Json SmallCatalogue() {
  auto vehicle = [](int n) {
    return Json{{"name", "Formula Car " + std::to_string(n)},
                {"resourceName", "FormulaCar" + std::to_string(n)},
                {"file", "vehicles/formula_car_" + std::to_string(n) + ".json"},
                {"price", 100 * n},
                {"speed", 0.5},
                {"acceleration", 0.5},
                {"handling", 0.5},
                {"braking", 0.5}};
  };
  auto track = [](int n, const char* scene) {
    return Json{{"name", "Track #" + std::to_string(n)},
                {"file", "tracks/kart_ring.json"},
                {"sceneName", scene},
                {"price", 0},
                {"raceType", "Circuit"},
                {"aiDifficulty", "Medium"},
                {"laps", 3},
                {"aiCount", 3},
                {"coinsRewardAfterCompletion", 500}};
  };
  return Json{{"format", 1},
              {"vehicles", {vehicle(1), vehicle(2), vehicle(3)}},
              {"tracks", {track(1, "RingA"), track(2, "RingB"), track(3, "RingC")}}};
}

// Adds nothing of its own; it gives the parameterized tests below their suite name and parameter
// type.
class ContentBadCatalogueEntry : public ::testing::TestWithParam<BadEntryCase> {};

// One faulty entry must not fail the parse as a whole. It is reported once in `dropped` and marked
// in the fault list, while both entry lists keep their length of 3.
TEST_P(ContentBadCatalogueEntry, IsFaultyNamingTheFieldAndEveryEntryKeepsItsPlace) {
  Json json = SmallCatalogue();
  GetParam().edit(json);
  Loaded<Catalogue> c = ParseCatalogue(json, "catalogue.json");
  ASSERT_TRUE(c.ok());
  ASSERT_EQ(c.value().dropped.size(), 1u);
  EXPECT_EQ(c.value().dropped[0].file, "catalogue.json");
  EXPECT_EQ(c.value().dropped[0].field, GetParam().field) << c.value().dropped[0].ToString();
  // The faulty entry keeps its place, so the others keep their numbers.
  ASSERT_EQ(c.value().vehicles.size(), 3u);
  ASSERT_EQ(c.value().tracks.size(), 3u);
  int faults = 0;
  // `has_value()` adds 0 or 1, so the sum over both lists shows that exactly one entry is marked,
  // whether it is a vehicle or a track.
  for (const auto& f : c.value().vehicleFaults) faults += f.has_value();
  for (const auto& f : c.value().trackFaults) faults += f.has_value();
  EXPECT_EQ(faults, 1);
}

// Indexes in the paths start at 0, so `vehicles[2]` is the third vehicle. When two entries clash,
// the later one is blamed: a track that takes the name of Formula Car 2 is faulty and the vehicle
// is not, and the second use of scene RingA is reported at `tracks[1]`. Texts such as the race
// type must match exactly, including case. A new row should break one rule only, because the test
// expects a single fault.
const BadEntryCase kBadEntries[] = {
    {"MissingPrice", [](Json& j) { j["vehicles"][0].erase("price"); }, "vehicles[0].price"},
    {"PriceIsText", [](Json& j) { j["vehicles"][1]["price"] = "cheap"; }, "vehicles[1].price"},
    {"StatAboveOne", [](Json& j) { j["vehicles"][2]["speed"] = 1.5; }, "vehicles[2].speed"},
    {"NameOfAStoredSetting", [](Json& j) { j["vehicles"][0]["name"] = "Currency"; },
     "vehicles[0].name"},
    {"NameInABestTimeKey", [](Json& j) { j["vehicles"][0]["name"] = "BestTimeRingA"; },
     "vehicles[0].name"},
    {"NameTakenByAVehicle", [](Json& j) { j["tracks"][1]["name"] = "Formula Car 2"; },
     "tracks[1].name"},
    {"FileOutsideItsFolder",
     [](Json& j) { j["vehicles"][0]["file"] = "vehicles/../../secret.json"; }, "vehicles[0].file"},
    {"SceneNameWithAPath", [](Json& j) { j["tracks"][0]["sceneName"] = "../RingA"; },
     "tracks[0].sceneName"},
    {"SceneOfTheMenu", [](Json& j) { j["tracks"][2]["sceneName"] = "BikeMenu"; },
     "tracks[2].sceneName"},
    {"SceneShared", [](Json& j) { j["tracks"][1]["sceneName"] = "RingA"; }, "tracks[1].sceneName"},
    {"UnknownRaceType", [](Json& j) { j["tracks"][0]["raceType"] = "circuit"; },
     "tracks[0].raceType"},
    {"DifficultyIdentifierIsNotItsText", [](Json& j) { j["tracks"][0]["aiDifficulty"] = "Meduim"; },
     "tracks[0].aiDifficulty"},
    {"NoLaps", [](Json& j) { j["tracks"][2]["laps"] = 0; }, "tracks[2].laps"},
};

// Names the tests after their cases instead of numbering them. GoogleTest accepts only letters,
// digits and underscores here, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, ContentBadCatalogueEntry, ::testing::ValuesIn(kBadEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// A content folder with the shipped files and a few broken ones.
class ContentFolder : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests do not share files. It is cleared first
  // in case an earlier run ended before its TearDown. No catalogue is copied: each test has to
  // write its own before it loads the folder.
  void SetUp() override {
    dir_ = ::testing::TempDir() + "/content_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    const std::filesystem::path shipped = engine::Resources::ContentDirectory();
    std::filesystem::create_directories(dir_ + "/vehicles");
    std::filesystem::create_directories(dir_ + "/tracks");
    // Only these four files exist in the folder. An entry that names another one is faulty unless
    // the test writes that file.
    for (const char* f : {"vehicles/formula_car_1.json", "vehicles/formula_car_2.json",
                          "tracks/kart_ring.json", "tracks/speedway_oval.json"})
      std::filesystem::copy_file(shipped / f, dir_ + "/" + f);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The path is relative to the test folder. The stream closes at the end of the statement, so the
  // text is in place before the catalogue is loaded.
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(dir_ + "/" + file) << text;
  }
  std::string dir_;
};

// Breaks the second vehicle and the first track in their own files while their catalogue entries
// stay valid, so the faults come from loading the files and not from parsing the catalogue.
TEST_F(ContentFolder, FaultyFilesKeepTheirPlaceSoTheOthersKeepTheirNumbers) {
  Json cat = SmallCatalogue();
  cat["vehicles"][1]["file"] = "vehicles/broken_car.json";
  cat["vehicles"][1]["name"] = "Broken Car";
  // The third entry takes over the second car's file, because formula_car_3.json is not in this
  // folder. Its name and resource name must then match that file, and the second entry has already
  // given up the name Formula Car 2.
  cat["vehicles"][2]["file"] = "vehicles/formula_car_2.json";
  cat["vehicles"][2]["name"] = "Formula Car 2";
  cat["vehicles"][2]["resourceName"] = "FormulaCar2";
  cat["tracks"][0]["file"] = "tracks/open_track.json";
  cat["tracks"][1]["file"] = "tracks/speedway_oval.json";
  // Track #1 will fail to load and Track #3 will not, so the tournament has one name to lose and
  // one to keep.
  cat["tournament"] = {{"tracks", {"Track #1", "Track #3"}}};
  Write("catalogue.json", cat.dump());
  Write(
      "vehicles/broken_car.json",
      R"({"format": 1, "name": "Broken Car", "resourceName": "Broken", "look": {"body": "red"}, "vehicle": {}})");
  // The four points are the corners of a square, but the road ends at (0, 100) and does not return
  // to its start at (0, 0).
  Write("tracks/open_track.json", R"({"format": 1, "title": "Open", "environment": "meadow",
      "road": {"surface": "Asphalt", "width": 12}, "margins": {"surface": "Grass", "width": 4},
      "barriers": {"height": 1}, "centerLine": [{"x": 0, "z": 0}, {"x": 100, "z": 0}, {"x": 100, "z": 100},
      {"x": 0, "z": 100}]})");

  engine::LogCapture log;
  const ContentCatalogue c = LoadContentCatalogue(dir_);
  ASSERT_EQ(c.errors.size(), 2u);
  EXPECT_TRUE(log.Contains("vehicles/broken_car.json: look.body: expected a colour"));
  EXPECT_TRUE(log.Contains("tracks/open_track.json: centerLine: does not close"));
  // Vehicle 2 and track 1 are broken; vehicle 3 and track 2 keep their
  // numbers, so a stored index or `--track 2` still means them.
  ASSERT_EQ(c.vehicles.size(), 3u);
  EXPECT_TRUE(c.vehicles[0].usable());
  EXPECT_FALSE(c.vehicles[1].usable());
  // A fault found in a vehicle file carries the path with the content folder in front and a field
  // inside that file.
  EXPECT_EQ(c.vehicles[1].fault->file, dir_ + "/vehicles/broken_car.json");
  EXPECT_EQ(c.vehicles[1].fault->field, "look.body");
  EXPECT_EQ(c.vehicles[2].entry.name, "Formula Car 2");
  EXPECT_TRUE(c.vehicles[2].usable());
  ASSERT_EQ(c.tracks.size(), 3u);
  EXPECT_FALSE(c.tracks[0].usable());
  EXPECT_EQ(c.tracks[0].fault->field, "centerLine");
  EXPECT_EQ(c.tracks[1].entry.name, "Track #2");
  EXPECT_TRUE(c.tracks[1].usable());
  // The faulty track still has its place in the list, yet a search by name does not find it.
  EXPECT_EQ(c.FindTrack("Track #1"), nullptr);
  EXPECT_FALSE(log.Contains("is named \"Track #2\""));
  // The tournament keeps only tracks that loaded.
  EXPECT_EQ(c.tournament.tracks, std::vector<std::string>{"Track #3"});
}

// The second entry and its file now give different resource names. The fault is reported against
// the catalogue entry as a whole, `vehicles[1]`, and not against a field of the vehicle file.
TEST_F(ContentFolder, VehicleFileDisagreeingWithTheCatalogueIsFaulty) {
  Json cat = SmallCatalogue();
  // The third vehicle's file is not in this folder. Left in, it would add a second error and the
  // count below would be wrong.
  cat["vehicles"].erase(2);
  cat["vehicles"][1]["resourceName"] = "SomethingElse";
  Write("catalogue.json", cat.dump());
  const ContentCatalogue c = LoadContentCatalogue(dir_);
  ASSERT_EQ(c.vehicles.size(), 2u);
  EXPECT_FALSE(c.vehicles[1].usable());
  ASSERT_EQ(c.errors.size(), 1u);
  EXPECT_EQ(c.errors[0].field, "vehicles[1]");
}

// Covers a missing field, wrong types, a colour with five digits and a number out of range. Fields
// within `look` are reported with their full path, as in `look.helmet`.
TEST(ContentVehicleFile, FaultsNameTheField) {
  const struct {
    std::function<void(Json&)> edit;
    const char* field;
  } cases[] = {
      {[](Json& v) { v.erase("name"); }, "name"},
      {[](Json& v) { v["resourceName"] = 7; }, "resourceName"},
      {[](Json& v) { v["look"]["helmet"] = "#12345"; }, "look.helmet"},
      {[](Json& v) { v["look"]["noseLength"] = "long"; }, "look.noseLength"},
      {[](Json& v) { v["look"]["number"] = 120; }, "look.number"},
      {[](Json& v) { v["vehicle"] = Json::array(); }, "vehicle"},
  };
  const Json good = {{"format", 1},
                     {"name", "Formula Car 9"},
                     {"resourceName", "FormulaCar9"},
                     {"look", {{"body", "#102030"}}},
                     {"vehicle", Json::object()}};
  // Shows that the unedited file is accepted, so each failure below is due to its one edit.
  ASSERT_TRUE(ParseVehicleData(good, "vehicles/f9.json", "f9").ok());
  for (const auto& c : cases) {
    // A fresh copy for each case keeps the edits from adding up.
    Json v = good;
    c.edit(v);
    Loaded<VehicleData> r = ParseVehicleData(v, "vehicles/f9.json", "f9");
    ASSERT_FALSE(r.ok()) << c.field;
    EXPECT_EQ(r.error().field, c.field);
    EXPECT_EQ(r.error().file, "vehicles/f9.json");
  }
}

// Builds the meshes from the wheel positions and look of each shipped formula car, so it checks
// the real proportions. A change to a vehicle file can break it as well as a change to the mesh
// builder.
TEST(ContentFormulaCarMesh, WheelsStandFreeOfTheBodyAndTheCollidersGuardThem) {
  const ContentCatalogue c = LoadContentCatalogue(engine::Resources::ContentDirectory());
  for (const CatalogueVehicle& v : c.vehicles) {
    if (v.data.isKitVehicle()) continue;
    const Json& w = v.data.vehicle["wheels"];
    FormulaCarShape s;
    s.frontZ = w["frontZ"].get<float>();
    s.rearZ = w["rearZ"].get<float>();
    s.halfTrack = w["halfTrack"].get<float>();
    s.wheelRadius = w["radius"].get<float>();
    // The wheel centre hangs half the suspension distance below the mount: a mount at 0.5 with a
    // distance of 0.2 puts it at 0.4.
    s.wheelCentreY = w["mountY"].get<float>() - w["suspensionDistance"].get<float>() * 0.5f;
    s.look = v.data.look;
    const FormulaCarMeshes m = BuildFormulaCarMeshes(s);
    // Every tyre's space, a little enlarged: (x range, z range, y range).
    struct Span {
      float x0, x1, z0, z1, y0, y1;
    };
    std::vector<Span> tyres;
    for (float z : {s.frontZ, s.rearZ}) {
      // Rear tyres are a quarter wider than front ones: a `tyreWidth` of 0.3 gives 0.3 in front
      // and 0.375 behind. The exact comparison works because `z` is a copy of one of the two
      // values.
      const float width = (z == s.frontZ ? 1.0f : 1.25f) * s.look.tyreWidth;
      for (float side : {-1.0f, 1.0f}) {
        const float x = side * s.halfTrack;
        tyres.push_back({x - width * 0.5f, x + width * 0.5f, z - s.wheelRadius, z + s.wheelRadius,
                         s.wheelCentreY - s.wheelRadius, s.wheelCentreY + s.wheelRadius});
      }
    }
    // Leaves out a margin of 0.01 at each side in x and z, so a vertex that just touches a tyre
    // does not count. A tyre from x 0.6 to 0.9 is tested as 0.61 to 0.89. The space is a box
    // around the round tyre, so its corners must stay free too.
    auto inTyre = [&](const engine::Vector3& p) {
      for (const Span& t : tyres)
        if (p.x > t.x0 + 0.01f && p.x < t.x1 - 0.01f && p.z > t.z0 + 0.01f && p.z < t.z1 - 0.01f &&
            p.y > t.y0 && p.y < t.y1)
          return true;
      return false;
    };
    for (const engine::MeshPtr& mesh : {m.body, m.paint})
      for (const engine::Vector3& p : mesh->vertices) ASSERT_FALSE(inTyre(p)) << v.entry.name;
    // The underside of a box is its centre less half its height: a centre at 0.35 and a height of
    // 0.3 give 0.2. It must lie at least 0.18 above the ground, with 0.0001 allowed for rounding.
    for (const LocalBox& box :
         {m.chassis, m.tail, m.nose, m.frontWing, m.rearWing, m.frontAxle, m.rearAxle})
      EXPECT_GE(box.center.y - box.size.y * 0.5f, s.groundY() + 0.18f - 1e-4f)
          << v.entry.name << ": clear of the kerbs";
    // Walls and other cars meet a collider before the outside of any tyre.
    for (const Span& t : tyres) {
      // A tyre is guarded when an axle box is centred on it lengthwise, within 0.01, and reaches
      // at least as far out. The larger absolute x is the tyre's outer side on either side of the
      // car: a left tyre from -0.9 to -0.6 needs a box reaching 0.9.
      bool guarded = false;
      for (const LocalBox& box : {m.frontAxle, m.rearAxle})
        guarded = guarded || (std::fabs(box.center.z - (t.z0 + t.z1) * 0.5f) < 0.01f &&
                              box.center.x + box.size.x * 0.5f >=
                                  std::max(std::fabs(t.x0), std::fabs(t.x1)) - 1e-4f);
      EXPECT_TRUE(guarded) << v.entry.name;
    }
    // The nose leads and the rear wing trails the wheels.
    EXPECT_GT(m.body->boundsMax.z, s.frontZ + s.wheelRadius);
    // Forward is +z, so the back of the rear tyre is at `rearZ` less the radius, and the body has
    // to extend beyond it.
    EXPECT_LT(m.body->boundsMin.z, s.rearZ - s.wheelRadius);
  }
}

}  // namespace
