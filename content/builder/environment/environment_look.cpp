/*
 * Reads environment looks from JSON and layers a track's changes over them. LoadEnvironmentLooks
 * and ParseEnvironmentLooks build the shared set from struct defaults, and ResolveTrackLooks
 * applies a track's changes to a copy of it. Both rely on ReadEnvironmentLook, which writes the
 * given fields over a base look. One JsonReader per run carries the first error through the nested
 * blocks, and looks are returned only if it is still ok at the end.
 */
#include "content/builder/environment/environment_look.h"

#include <algorithm>
#include <iterator>

#include "content/builder/common/json_fields.h"

namespace content {
namespace {

// A colour is [r, g, b] with each part 0..1.
void ReadColor(JsonFields& f, std::string_view key, engine::Color& out) {
  const Json* list = f.Array(key);
  // With no list to read, `out` keeps the colour it came with.
  if (!list || !f.ok()) return;
  if (list->size() != 3) return f.Fail(key, "expected [r, g, b] with parts from 0 to 1");
  float parts[3];
  for (size_t i = 0; i < 3; ++i) {
    const Json& v = (*list)[i];
    // The type test must come first, because get<double> throws on a string. Both ends are
    // allowed, so [1, 0, 0] is red while [255, 0, 0] fails.
    if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0)
      return f.Fail(key, "expected [r, g, b] with parts from 0 to 1");
    parts[i] = v.get<float>();
  }
  // Written only once all three parts have passed, so a bad list never leaves a half-changed
  // colour. Alpha is fixed at 1.
  out = {parts[0], parts[1], parts[2], 1.0f};
}

// Names are checked after the list has been stored, so `out` may hold an unknown group on failure;
// the reader's state decides whether it can be used.
void ReadGroups(JsonFields& f, std::string_view key, std::vector<std::string>& out) {
  f.Read(key, out);
  if (!f.ok()) return;
  for (const std::string& g : out)
    if (!IsSceneryGroup(g))
      return f.Fail(key, "unknown scenery group \"" + g +
                             "\" (Backdrop, Mountain Range, Vegetation, Grandstands, Lamp Glow "
                             "or Lamp Lights)");
}

// `s` arrives holding the base look's sky, and the numbers after a field are its lowest and
// highest allowed values.
void ReadSky(JsonReader& r, const Json& j, const std::string& path, SkyLook& s) {
  JsonFields f(r, j, path);
  ReadColor(f, "zenith", s.zenith);
  ReadColor(f, "horizon", s.horizon);
  ReadColor(f, "ground", s.ground);
  f.Read("horizonSharpness", s.horizonSharpness, 0.1f, 20.0f);
  ReadColor(f, "sunColor", s.sunColor);
  // In radians: 0.3 is about 17 degrees.
  f.Read("sunSize", s.sunSize, 0.0f, 0.3f);
  f.Read("sunGlow", s.sunGlow, 0.0f, 1.0f);
  f.Read("stars", s.stars, 0.0f, 1.0f);
  f.Read("mountains", s.mountains);
  ReadColor(f, "mountainColor", s.mountainColor);
  f.Read("mountainHeight", s.mountainHeight, 0.0f, 0.5f);
  f.Finish();
}

}  // namespace

// Numbers start at 1 so that 0 can mean no match: "Evening" sits at index 2 and gives 3.
int EnvironmentNumber(const std::string& name) {
  for (int i = 0; i < kEnvironmentCount; ++i)
    if (name == kEnvironmentNames[i]) return i + 1;
  return 0;
}

bool IsSceneryGroup(const std::string& name) {
  // Since `name` is a std::string, == compares the text and not the pointers.
  return std::any_of(std::begin(kSceneryGroups), std::end(kSceneryGroups),
                     [&](const char* g) { return name == g; });
}

// `base` is taken by value, so the caller's look is not touched while fields are read. After a
// failure the returned look may be partly changed and must not be used without checking `r`.
EnvironmentLook ReadEnvironmentLook(JsonReader& r, const Json& j, const std::string& path,
                                    EnvironmentLook base) {
  EnvironmentLook e = std::move(base);
  JsonFields f(r, j, path);
  f.Accept("name");  // the caller matches looks by name
  f.Read("unlockAfterLevels", e.unlockAfterLevels, 1, 1000);
  if (const Json* sky = f.Object("sky"); sky && f.ok()) ReadSky(r, *sky, f.Path("sky"), e.sky);
  // Each nested block gets its own JsonFields on the same reader, with a path that extends the
  // parent's, so an error inside it names the full route to the field.
  if (const Json* sun = f.Object("sun"); sun && f.ok()) {
    JsonFields s(r, *sun, f.Path("sun"));
    s.Read("pitch", e.sunPitch, -10.0f, 90.0f);
    s.Read("yaw", e.sunYaw, -360.0f, 360.0f);
    ReadColor(s, "color", e.sunColor);
    s.Read("intensity", e.sunIntensity, 0.0f, 8.0f);
    s.Finish();
  }
  if (const Json* amb = f.Object("ambient"); amb && f.ok()) {
    JsonFields a(r, *amb, f.Path("ambient"));
    ReadColor(a, "color", e.ambient);
    a.Read("intensity", e.ambientIntensity, 0.0f, 4.0f);
    a.Finish();
  }
  if (const Json* fog = f.Object("fog"); fog && f.ok()) {
    JsonFields g(r, *fog, f.Path("fog"));
    g.Read("enabled", e.fog);
    ReadColor(g, "color", e.fogColor);
    g.Read("start", e.fogStart, 0.0f, 20000.0f);
    g.Read("end", e.fogEnd, 1.0f, 20000.0f);
    g.Finish();
    // A change that gives one end only is checked against the look it
    // changes, when the track's looks are resolved.
    if (r.ok() && fog->contains("start") && fog->contains("end") && e.fogEnd <= e.fogStart)
      r.Fail(f.Path("fog"), "the fog must end farther than it starts");
  }
  f.Read("headlights", e.headlights);
  f.Read("lamps", e.lamps);
  if (const Json* sc = f.Object("scenery"); sc && f.ok()) {
    JsonFields s(r, *sc, f.Path("scenery"));
    ReadGroups(s, "show", e.show);
    ReadGroups(s, "hide", e.hide);
    s.Finish();
  }
  f.Finish();
  return e;
}

Loaded<std::vector<EnvironmentLook>> LoadEnvironmentLooks(const std::string& path) {
  Loaded<Json> json = ReadJsonFile(path);
  if (!json) return json.error();
  return ParseEnvironmentLooks(json.value(), path);
}

Loaded<std::vector<EnvironmentLook>> ParseEnvironmentLooks(const Json& j, const std::string& file) {
  JsonReader r(file);
  // Slots are filled by environment number, not file order, so the result runs Day, Night,
  // Evening, Mountains however the file lists them.
  std::vector<EnvironmentLook> looks(kEnvironmentCount);
  std::vector<bool> seen(kEnvironmentCount, false);
  // Only format 1 is accepted. If the field is missing, Int has already failed and InRange stays
  // silent, so the error says it is missing, not that 0 is out of range.
  r.InRange(r.Int(j, "format", ""), 1, 1, "format");
  const Json* list = r.ok() ? r.Array(j, "environments", "") : nullptr;
  for (size_t i = 0; list && r.ok() && i < list->size(); ++i) {
    const std::string at = JsonReader::Index("environments", i);
    const Json& entry = (*list)[i];
    const std::string name = entry.is_object() ? r.String(entry, "name", at) : "";
    if (!r.ok()) break;
    const int number = EnvironmentNumber(name);
    if (number == 0) {
      r.Fail(at + ".name",
             "unknown environment \"" + name + "\" (Day, Night, Evening or Mountains)");
      break;
    }
    // Numbers 1 to 4 become slots 0 to 3; the unknown-name check above keeps 0 from wrapping
    // around here.
    const size_t slot = static_cast<size_t>(number - 1);
    if (seen[slot]) {
      r.Fail(at + ".name", "\"" + name + "\" is listed twice");
      break;
    }
    seen[slot] = true;
    // Each entry starts from the struct's defaults, never from another environment, so a field
    // left out takes the value given in EnvironmentLook or SkyLook.
    EnvironmentLook base;
    base.name = name;
    base.number = number;
    looks[slot] = ReadEnvironmentLook(r, entry, at, base);
  }
  // Runs after the whole list because only then is a missing name known. It also catches fog with
  // one end given: a start of 2000 fails against the default end of 1600.
  for (int i = 0; r.ok() && i < kEnvironmentCount; ++i) {
    if (!seen[static_cast<size_t>(i)])
      r.Fail("environments", std::string("\"") + kEnvironmentNames[i] + "\" is missing");
    else if (looks[static_cast<size_t>(i)].fogEnd <= looks[static_cast<size_t>(i)].fogStart)
      r.Fail(JsonReader::Index("environments", static_cast<size_t>(i)) + ".fog",
             "the fog must end farther than it starts");
  }
  if (!r.ok()) return r.error();
  return looks;
}

Loaded<std::vector<EnvironmentLook>> ResolveTrackLooks(const std::vector<EnvironmentLook>& shared,
                                                       const TrackData& track) {
  // Changes go into a copy, so the shared looks can serve the next track unchanged.
  std::vector<EnvironmentLook> looks = shared;
  // Named after the track's file, so errors in its changes point there and not at the shared
  // looks.
  JsonReader r(track.file);
  for (const auto& [name, change] : track.lookChanges) {
    for (EnvironmentLook& look : looks) {
      if (look.name != name) continue;
      const std::string at = JsonReader::Join("environments.looks", name);
      // The current look is its own base, so fields the track leaves out keep their shared values.
      look = ReadEnvironmentLook(r, change, at, look);
      // Tested on the merged look: over a shared start of 250, a change that gives only an end of
      // 200 fails.
      if (r.ok() && look.fogEnd <= look.fogStart)
        r.Fail(at + ".fog", "the fog must end farther than it starts");
    }
    if (!r.ok()) return r.error();
  }
  return looks;
}

}  // namespace content
