// Loading track files: every fault names the file and the field, and a good
// file loads with the closing repeat of its first point dropped.
#include "content/builder/track/track_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "content/builder/track/track_layout.h"
#include "track_fixtures.h"

using namespace content;
using fixtures::Json;

namespace {

// Drives the track loader with one table of broken inputs and a few good ones. Each row edits a
// fresh copy of a valid rounded rectangle and states the field and reason expected back. The
// edited JSON goes through parsing and then layout building, and the first error is carried to the
// end, so rows for either stage share one test body. The remaining tests check what a good track
// yields and how files on disk that cannot be read are reported.
struct BadTrackCase {
  const char* name;
  // Takes the whole document by reference, so a row may change one value or replace the track with
  // another fixture.
  std::function<void(Json&)> edit;
  // Dotted path with array indices, compared in full, whereas the message is matched only in part.
  const char* field;
  const char* message;  // a fragment of the reason
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in place
// of its raw bytes.
void PrintTo(const BadTrackCase& c, std::ostream* os) { *os << c.name; }

class ContentBadTrackFile : public ::testing::TestWithParam<BadTrackCase> {};

TEST_P(ContentBadTrackFile, IsRefusedNamingFileAndField) {
  Json track = fixtures::RoundedRectangle();
  GetParam().edit(track);
  Loaded<TrackData> data = ParseTrackData(track, "tracks/test_ring.json", "test_ring");
  // A parse error is rewrapped as a layout result, since both branches need one type; the layout
  // is built only from data that parsed.
  Loaded<TrackLayout> layout =
      data ? BuildTrackLayout(data.value()) : Loaded<TrackLayout>(data.error());
  // Must be fatal, because the lines below read an error that exists only on failure.
  ASSERT_FALSE(layout.ok());
  // The layout builder receives nothing but the parsed data, so for its errors to pass here that
  // data has to carry the file name along.
  EXPECT_EQ(layout.error().file, "tracks/test_ring.json");
  EXPECT_EQ(layout.error().field, GetParam().field);
  EXPECT_NE(layout.error().message.find(GetParam().message), std::string::npos)
      << layout.error().ToString();
  EXPECT_NE(
      layout.error().ToString().find(std::string("tracks/test_ring.json: ") + GetParam().field),
      std::string::npos);
}

// Rows with indices depend on the fixture's sampling. The 220 m straight is cut into nine steps of
// at most 25 m, so point 0 is the start, points 1 to 9 lie along the straight and point 9 is where
// the first corner begins. That is why the hairpin row expects centerLine[9]; changing the pen's
// step or the default sizes moves these indices.
const BadTrackCase kBadTracks[] = {
    {"MissingTitle", [](Json& t) { t.erase("title"); }, "title", "missing field"},
    {"WidthIsText", [](Json& t) { t["road"]["width"] = "wide"; }, "road.width",
     "expected a number"},
    {"PointWithoutX", [](Json& t) { t["centerLine"][2].erase("x"); }, "centerLine[2].x",
     "missing field"},
    {"PointWidthIsBool", [](Json& t) { t["centerLine"][1]["width"] = true; }, "centerLine[1].width",
     "expected a number"},
    {"BankingOutOfRange", [](Json& t) { t["centerLine"][3]["banking"] = 45; },
     "centerLine[3].banking", "outside"},
    {"CenterLineIsObject", [](Json& t) { t["centerLine"] = Json::object(); }, "centerLine",
     "expected an array"},
    {"CenterLineDoesNotClose", [](Json& t) { t["centerLine"].erase(t["centerLine"].size() - 1); },
     "centerLine", "does not close"},
    {"TooFewPoints",
     [](Json& t) {
       // The first point is repeated at the end so that the line closes and only the number of
       // points is wrong.
       Json line = Json::array({t["centerLine"][0], t["centerLine"][5], t["centerLine"][0]});
       t["centerLine"] = line;
     },
     "centerLine", "at least 4"},
    {"RepeatedPoint", [](Json& t) { t["centerLine"][4] = t["centerLine"][3]; }, "centerLine[4]",
     "only"},
    {"MarginNotGrass", [](Json& t) { t["margins"]["surface"] = "Dirt"; }, "margins.surface",
     "Grass"},
    {"UnknownEnvironment", [](Json& t) { t["environment"] = "moon"; }, "environment", "unknown"},
    {"FormatTwo", [](Json& t) { t["format"] = 2; }, "format", "outside"},
    // The environments block: lamp posts and changes to the looks.
    {"LampsTooClose", [](Json& t) { t["environments"]["lamps"]["spacing"] = 5; },
     "environments.lamps.spacing", "outside"},
    {"LampColourNotRgb",
     [](Json& t) {
       // Has the three entries a colour needs, so the 2 is the fault and not the count.
       t["environments"]["lamps"]["color"] = {1, 2, 0};
     },
     "environments.lamps.color", "[r, g, b]"},
    {"LookOfNoEnvironment", [](Json& t) { t["environments"]["looks"]["Dawn"] = Json::object(); },
     "environments.looks.Dawn", "unknown environment"},
    {"LookNameInOtherCase", [](Json& t) { t["environments"]["looks"]["night"] = Json::object(); },
     "environments.looks.night", "unknown environment"},
    {"LookMisspeltField",
     [](Json& t) {
       t["environments"]["looks"]["Night"] = {{"headlight", true}};
     },
     "environments.looks.Night.headlight", "unknown key"},
    {"LookUnknownSceneryGroup",
     [](Json& t) { t["environments"]["looks"]["Day"]["scenery"]["show"] = {"Castle"}; },
     "environments.looks.Day.scenery.show", "unknown scenery group"},
    {"LookFogEndsBeforeItStarts",
     [](Json& t) {
       // The error is expected on the fog block itself, because neither distance is wrong without
       // the other.
       t["environments"]["looks"]["Evening"]["fog"] = {{"start", 500}, {"end", 100}};
     },
     "environments.looks.Evening.fog", "farther"},
    {"GridTooSmall", [](Json& t) { t["markers"]["gridSlots"] = 6; }, "markers.gridSlots",
     "outside"},
    {"GridSlotsFraction", [](Json& t) { t["markers"]["gridSlots"] = 8.5; }, "markers.gridSlots",
     "whole number"},
    {"NodesTooFarApart", [](Json& t) { t["markers"]["nodeSpacing"] = 25; }, "markers.nodeSpacing",
     "outside"},
    {"CheckpointPastTheLap",
     [](Json& t) {
       // The first entry is valid, which shows that the error gives the index of the offending
       // entry and not just the array.
       t["markers"]["timeCheckpoints"] = {0.5, 1.2};
     },
     "markers.timeCheckpoints[1]", "between 0 and 1"},
    {"EmptyRoadSurface", [](Json& t) { t["road"]["surface"] = ""; }, "road.surface", "empty"},
    // Shapes the layout refuses.
    {"LapTooShortForTwoNodes",
     [](Json& t) {
       // Four distinct points and the closing repeat satisfy the point count. The straight lines
       // between them add up to about 22.6 m, which has no room for two nodes 20 m apart.
       t["markers"]["nodeSpacing"] = 20;
       t["centerLine"] = Json::array({Json{{"x", 0}, {"z", 0}}, Json{{"x", 6}, {"z", 3}},
                                      Json{{"x", 6}, {"z", -3}}, Json{{"x", 2}, {"z", -5}},
                                      Json{{"x", 0}, {"z", 0}}});
     },
     "markers.nodeSpacing", "2 path nodes"},
    {"HairpinTighterThanTheRoad",
     [](Json& t) { t = fixtures::RoundedRectangle(220.0f, 80.0f, 9.0f); }, "centerLine[9]",
     "tighter"},
    {"SteepClimb",
     [](Json& t) {
       // Points are about 24.4 m apart here, so rising 25 m between points 0 and 1 is steeper than
       // one in one. The error names the point where the climb starts.
       t["centerLine"][1]["height"] = 25;
       t["centerLine"][2]["height"] = 25;
     },
     "centerLine[0]", "steeply"},
    {"StraightsTooClose", [](Json& t) { t = fixtures::DentedLoop(); }, "centerLine",
     "crosses itself"},
    {"CrossingWithoutBridge", [](Json& t) { t = fixtures::FigureEight(0.0f, false); }, "centerLine",
     "crosses itself without a bridge"},
    {"BridgeTooLow", [](Json& t) { t = fixtures::FigureEight(3.0f, true); }, "centerLine",
     "crosses itself without a bridge"},
    {"RaisedButNotABridge", [](Json& t) { t = fixtures::FigureEight(8.0f, false); }, "centerLine",
     "crosses itself without a bridge"},
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ContentBadTrackFile, ::testing::ValuesIn(kBadTracks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentTrackFile, GoodFileLoadsWithoutTheClosingRepeat) {
  Json track = fixtures::RoundedRectangle();
  // Counted before parsing: the fixture writes 51 points, the last equal to the first, so 50
  // should remain.
  const size_t written = track["centerLine"].size();
  Loaded<TrackData> data = ParseTrackData(track, "tracks/test_ring.json", "test_ring");
  ASSERT_TRUE(data.ok()) << data.error().ToString();
  EXPECT_EQ(data.value().centerLine.size(), written - 1);
  EXPECT_EQ(data.value().title, "Test Ring");
  EXPECT_FLOAT_EQ(data.value().centerLine[3].width,
                  12.0f);  // the road's width where a point has none
  Loaded<TrackLayout> layout = BuildTrackLayout(data.value());
  ASSERT_TRUE(layout.ok()) << layout.error().ToString();
  // The four quarter turns make one full circle of radius 40: 440 + 160 + 251.3 is about 851 m.
  // The 1 % allowance, about 8.5 m, leaves room for a curve drawn through sampled points.
  const float expected = 2 * 220.0f + 2 * 80.0f + 2 * 3.14159265f * 40.0f;
  EXPECT_NEAR(layout.value().length(), expected, expected * 0.01f);
}

// Counterpart of the refused figures of eight: 3 m with the bridge flag and 8 m without it both
// fail, so a crossing needs the height and the flag together.
TEST(ContentTrackFile, BridgeHighEnoughOverTheCrossingLoads) {
  Loaded<TrackData> data = ParseTrackData(fixtures::FigureEight(8.0f, true), "eight.json", "eight");
  ASSERT_TRUE(data.ok()) << data.error().ToString();
  Loaded<TrackLayout> layout = BuildTrackLayout(data.value());
  EXPECT_TRUE(layout.ok()) << layout.error().ToString();
}

TEST(ContentTrackFile, UnreadableFilesNameTheFile) {
  const std::string dir = ::testing::TempDir();
  const std::string broken = dir + "/broken_track.json";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is loaded. The text stops after a key, so it cannot be parsed.
  std::ofstream(broken) << "{ \"format\": 1, \"title\": ";
  Loaded<TrackLayout> a = LoadTrack(broken);
  ASSERT_FALSE(a.ok());
  EXPECT_EQ(a.error().file, broken);
  EXPECT_NE(a.error().message.find("not valid JSON"), std::string::npos);

  const std::string list = dir + "/list_track.json";
  // Valid JSON, so it gets past the parser and fails only because the top level is an array.
  std::ofstream(list) << "[1, 2, 3]";
  Loaded<TrackLayout> b = LoadTrack(list);
  ASSERT_FALSE(b.ok());
  EXPECT_NE(b.error().message.find("object"), std::string::npos);

  Loaded<TrackLayout> c = LoadTrack(dir + "/no_such_track.json");
  ASSERT_FALSE(c.ok());
  EXPECT_EQ(c.error().message, "file not found");
}

}  // namespace
