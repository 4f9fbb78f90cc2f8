/*
 * Turns a track's JSON into a TrackData, refusing the whole track if a check fails. ReadTrackData
 * loads the file and hands the document to ParseTrackData, which walks it section by section with
 * one JsonReader; the helpers report failures to that same reader, so a single ok() test at the
 * end decides between the error and the filled track. Later steps test ok() before they rely on
 * earlier values. The road section must come before the centre line, whose points borrow its
 * width.
 */
#include "content/builder/track/track_reader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "content/builder/common/json_fields.h"
#include "content/builder/environment/environment_look.h"
#include "engine/math/vector.h"

namespace content {
namespace {

// Limit for x and z in both directions, so control points stay within a 10 km square centred on
// the origin.
constexpr float kMaxCoordinate = 5000.0f;

// Formats a distance for error messages, rounded to one decimal: 12.34 becomes "12.3 m".
std::string Metres(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f m", static_cast<double>(v));
  return buf;
}

// Returns the fractions in ascending order, whatever their order in the file. After a failure the
// list may be partial, which does no harm because ParseTrackData then returns the error instead of
// the track.
std::vector<float> ReadFractions(JsonReader& r, const Json& list, const std::string& path) {
  std::vector<float> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string field = JsonReader::Index(path, i);
    if (!list[i].is_number()) {
      r.Fail(field, "expected a number (a fraction of the lap)");
      return out;
    }
    const float f = list[i].get<float>();
    // The test runs on the value after narrowing to float, so 0.99999999 rounds to 1 and is
    // refused. Being negated, it would refuse NaN as well.
    if (!(f > 0.0f && f < 1.0f)) {
      r.Fail(field, "a lap fraction must lie strictly between 0 and 1");
      return out;
    }
    out.push_back(f);
  }
  std::sort(out.begin(), out.end());
  // Once sorted, the closest entries are neighbours, so one pass is enough. The gap is a share of
  // the lap: 0.500 and 0.505 clash, and on a 5 km lap entries must lie about 50 m apart.
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i] - out[i - 1] < 0.01f) r.Fail(path, "two entries lie at the same place");
  return out;
}

// Reads the points in driving order, then checks that they form a loop and are sensibly spaced.
// The spacing checks need the finished list, so they wait until every point has been read without
// error.
void ReadCenterLine(JsonReader& r, const Json& list, float defaultWidth, TrackData& t) {
  const std::string path = "centerLine";
  for (size_t i = 0; i < list.size() && r.ok(); ++i) {
    const std::string at = JsonReader::Index(path, i);
    const Json& p = list[i];
    if (!p.is_object()) {
      r.Fail(at, "expected an object with x and z");
      return;
    }
    ControlPoint cp;
    const float x = r.InRange(r.Float(p, "x", at), -kMaxCoordinate, kMaxCoordinate, at + ".x");
    const float z = r.InRange(r.Float(p, "z", at), -kMaxCoordinate, kMaxCoordinate, at + ".z");
    const float h = r.InRange(r.FloatOr(p, "height", at, 0.0f), -200.0f, 500.0f, at + ".height");
    cp.position = engine::Vector3(x, h, z);
    // A point without its own width takes the road's, and either way the result must lie between 6
    // and 30.
    cp.width = r.InRange(r.FloatOr(p, "width", at, defaultWidth), 6.0f, 30.0f, at + ".width");
    cp.banking = r.InRange(r.FloatOr(p, "banking", at, 0.0f), -30.0f, 30.0f, at + ".banking");
    cp.bridge = r.BoolOr(p, "bridge", at, false);
    t.centerLine.push_back(cp);
  }
  if (!r.ok()) return;

  // A closed centre line ends where it starts; the repeat is dropped.
  if (t.centerLine.size() < 2) {
    r.Fail(path, "needs at least 4 points and a last point that repeats the first");
    return;
  }
  // The distance includes height: a last point with the same x and z as the first but 1.5 m higher
  // leaves the loop open.
  const float gap =
      engine::Vec3::Distance(t.centerLine.front().position, t.centerLine.back().position);
  if (gap > kCloseTolerance) {
    r.Fail(path, "does not close: the last point must repeat the first (it lies " + Metres(gap) +
                     " away)");
    return;
  }
  // From here the loop closes by index, the last point leading back to the first. The dropped
  // point's width, banking and bridge flag go with it; the first point's values count.
  t.centerLine.pop_back();
  // Counted after the repeat is gone, so the file itself needs at least five entries.
  if (t.centerLine.size() < 4) {
    r.Fail(path, "needs at least 4 distinct points");
    return;
  }
  const size_t n = t.centerLine.size();
  // The modulo includes the closing stretch: with four points, i = 3 measures from point 3 to
  // point 0, and an error there names point 0. A first point repeated twice at the end is caught
  // here too, as one copy survives the drop.
  for (size_t i = 0; i < n; ++i) {
    const float d =
        engine::Vec3::Distance(t.centerLine[i].position, t.centerLine[(i + 1) % n].position);
    if (d < 2.0f) {
      r.Fail(JsonReader::Index(path, (i + 1) % n),
             "lies only " + Metres(d) + " from the point before it");
      return;
    }
    if (d > 600.0f) {
      r.Fail(JsonReader::Index(path, (i + 1) % n),
             "lies " + Metres(d) + " from the point before it (at most 600 m)");
      return;
    }
  }
}

// "environments": the lamp posts and the track's changes to the looks.
void ReadEnvironments(JsonReader& r, const Json& j, TrackData& t) {
  JsonFields f(r, j, "environments");
  if (const Json* lamps = f.Object("lamps"); lamps && f.ok()) {
    JsonFields l(r, *lamps, f.Path("lamps"));
    LampSettings& s = t.lamps;
    l.Read("spacing", s.spacing, 20.0f, 500.0f);
    l.Read("height", s.height, 3.0f, 20.0f);
    l.Read("range", s.range, 5.0f, 100.0f);
    l.Read("intensity", s.intensity, 0.0f, 8.0f);
    if (const Json* c = l.Array("color"); c && l.ok()) {
      // The size and type tests come first, so get is called only on numbers and the three indexed
      // reads below stay in bounds. Alpha is not read from the file; it is set to 1.
      const bool rgb = c->size() == 3 && std::all_of(c->begin(), c->end(), [](const Json& v) {
                         return v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0;
                       });
      if (rgb)
        s.color = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(), 1.0f};
      else
        l.Fail("color", "expected [r, g, b] with parts from 0 to 1");
    }
    l.Finish();
  }
  if (const Json* looks = f.Object("looks"); looks && f.ok()) {
    for (const auto& [name, change] : looks->items()) {
      const std::string at = JsonReader::Join("environments.looks", name);
      if (EnvironmentNumber(name) == 0) {
        r.Fail(at, "unknown environment (Day, Night, Evening or Mountains)");
        return;
      }
      // The parsed look is thrown away, since only the errors it leaves in the reader matter here.
      // What gets stored is the raw JSON change under its environment's name, and only after it
      // has passed.
      ReadEnvironmentLook(r, change, at, EnvironmentLook{});  // checks the fields
      if (!r.ok()) return;
      t.lookChanges.emplace_back(name, change);
    }
  }
  f.Finish();
}

}  // namespace

// The match is exact and case-sensitive, so "Meadow" is unknown. The error text in ParseTrackData
// repeats these names and must change along with them.
bool IsKnownEnvironment(const std::string& name) {
  static const char* const kNames[] = {"meadow", "forest", "desert", "alpine", "coast"};
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&](const char* n) { return name == n; });
}

// The track's id is the file name without its folder and last extension: "tracks/oval.json" gives
// "oval".
Loaded<TrackData> ReadTrackData(const std::string& path) {
  Loaded<Json> json = ReadJsonFile(path);
  if (!json) return json.error();
  return ParseTrackData(json.value(), path, std::filesystem::path(path).stem().string());
}

Loaded<TrackData> ParseTrackData(const Json& j, const std::string& file, const std::string& id) {
  JsonReader r(file);
  TrackData t;
  t.file = file;
  t.id = id;

  r.InRange(r.Int(j, "format", ""), 1, 1, "format");
  t.title = r.String(j, "title", "");
  // The ok() guard skips the empty check once an error stands, so a title that could not be read
  // is not also reported as empty.
  if (r.ok() && t.title.empty()) r.Fail("title", "must not be empty");
  t.environment = r.String(j, "environment", "");
  if (r.ok() && !IsKnownEnvironment(t.environment))
    r.Fail("environment",
           "unknown scenery set '" + t.environment + "' (meadow, forest, desert, alpine or coast)");

  float defaultWidth = 12.0f;
  if (const Json* road = r.Object(j, "road", "")) {
    t.roadSurface = r.String(*road, "surface", "road");
    defaultWidth = r.InRange(r.Float(*road, "width", "road"), 6.0f, 30.0f, "road.width");
  }
  if (const Json* m = r.Object(j, "margins", "")) {
    t.margins.surface = r.String(*m, "surface", "margins");
    t.margins.width = r.InRange(r.Float(*m, "width", "margins"), 0.5f, 30.0f, "margins.width");
    // A case-sensitive search anywhere in the name: "DryGrass" passes, "grass" does not.
    if (r.ok() && t.margins.surface.find("Grass") == std::string::npos)
      r.Fail("margins.surface", "the margin's surface name must contain \"Grass\"");
  }
  if (const Json* b = r.Object(j, "barriers", "")) {
    // Optional fields pass their current value as the fallback, so the defaults live in TrackData
    // and are not repeated here.
    t.barriers.surface = r.StringOr(*b, "surface", "barriers", t.barriers.surface);
    t.barriers.height = r.InRange(r.Float(*b, "height", "barriers"), 0.5f, 5.0f, "barriers.height");
    t.barriers.thickness = r.InRange(r.FloatOr(*b, "thickness", "barriers", t.barriers.thickness),
                                     0.2f, 3.0f, "barriers.thickness");
  }
  if (const Json* k = r.OptionalObject(j, "kerbs", "")) {
    t.kerbs.surface = r.StringOr(*k, "surface", "kerbs", t.kerbs.surface);
    t.kerbs.width =
        r.InRange(r.FloatOr(*k, "width", "kerbs", t.kerbs.width), 0.3f, 3.0f, "kerbs.width");
    t.kerbs.maxRadius = r.InRange(r.FloatOr(*k, "maxRadius", "kerbs", t.kerbs.maxRadius), 0.0f,
                                  2000.0f, "kerbs.maxRadius");
  }
  if (const Json* m = r.OptionalObject(j, "markers", "")) {
    MarkerSettings& ms = t.markers;
    ms.nodeSpacing = r.InRange(r.FloatOr(*m, "nodeSpacing", "markers", ms.nodeSpacing), 10.0f,
                               20.0f, "markers.nodeSpacing");
    ms.gridSlots =
        r.InRange(r.IntOr(*m, "gridSlots", "markers", ms.gridSlots), 8, 24, "markers.gridSlots");
    ms.gridRowSpacing = r.InRange(r.FloatOr(*m, "gridRowSpacing", "markers", ms.gridRowSpacing),
                                  6.0f, 20.0f, "markers.gridRowSpacing");
    ms.gridFirstRow = r.InRange(r.FloatOr(*m, "gridFirstRow", "markers", ms.gridFirstRow), 10.0f,
                                50.0f, "markers.gridFirstRow");
    ms.timeTrialStartDistance =
        r.InRange(r.FloatOr(*m, "timeTrialStartDistance", "markers", ms.timeTrialStartDistance),
                  5.0f, 200.0f, "markers.timeTrialStartDistance");
    ms.checkpointSlack = r.InRange(r.FloatOr(*m, "checkpointSlack", "markers", ms.checkpointSlack),
                                   1.0f, 3.0f, "markers.checkpointSlack");
    if (const Json* list = r.OptionalArray(*m, "timeCheckpoints", "markers"); list && r.ok())
      ms.timeCheckpoints = ReadFractions(r, *list, "markers.timeCheckpoints");
    if (const Json* list = r.OptionalArray(*m, "speedTraps", "markers"); list && r.ok())
      ms.speedTraps = ReadFractions(r, *list, "markers.speedTraps");
  }
  if (const Json* s = r.OptionalObject(j, "scenery", "")) {
    t.scenery.seed = r.IntOr(*s, "seed", "scenery", t.scenery.seed);
    t.scenery.density = r.InRange(r.FloatOr(*s, "density", "scenery", t.scenery.density), 0.0f,
                                  3.0f, "scenery.density");
    t.scenery.grandstands = r.BoolOr(*s, "grandstands", "scenery", t.scenery.grandstands);
  }
  if (const Json* e = r.OptionalObject(j, "environments", ""); e && r.ok())
    ReadEnvironments(r, *e, t);
  // Holds pointers to the names so they are checked in their final state, defaults included. The
  // margin's surface needs no entry, since the "Grass" test already refuses an empty name.
  const std::pair<const std::string*, const char*> surfaces[] = {
      {&t.roadSurface, "road.surface"},
      {&t.kerbs.surface, "kerbs.surface"},
      {&t.barriers.surface, "barriers.surface"}};
  for (const auto& [surface, field] : surfaces)
    if (r.ok() && surface->empty()) r.Fail(field, "a surface name must not be empty");

  // Skipped if anything failed earlier, so a default width that was refused never reaches the
  // points.
  if (const Json* list = r.Array(j, "centerLine", ""); list && r.ok())
    ReadCenterLine(r, *list, defaultWidth, t);

  if (!r.ok()) return r.error();
  return t;
}

}  // namespace content
