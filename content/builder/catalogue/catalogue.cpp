/*
 * Turns the parsed catalogue into typed records, giving each vehicle, track and paint option a
 * JsonReader of its own so that an error in one does not stop the next. Only an unreadable file, a
 * wrong format number or a missing vehicle or track list fails the whole load. Vehicles are read
 * before tracks, and both draw names from one shared set. A faulty vehicle or track stays in its
 * list with its error at the same index, while a faulty paint option is left out. The tournament
 * comes last and may be emptied without failing the catalogue.
 */
#include "content/builder/catalogue/catalogue.h"

#include <algorithm>
#include <set>

#include "content/builder/vehicle/vehicle_data.h"

namespace content {
namespace {

// Accepts one file directly inside `folder`. For "vehicles/a.json" the rest is "a.json", six
// characters, which passes; "vehicles/.json" leaves five and is refused, as is
// "vehicles/old/a.json". Any ".." is refused, even inside a name such as "a..b.json".
bool PlainRelativeFile(const std::string& path, const char* folder) {
  const std::string prefix = std::string(folder) + "/";
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // test.
  if (path.rfind(prefix, 0) != 0) return false;
  const std::string rest = path.substr(prefix.size());
  // The size test must stay ahead of substr: with fewer than five characters the unsigned
  // subtraction would wrap round.
  return !rest.empty() && rest.find('/') == std::string::npos &&
         rest.find('\\') == std::string::npos && rest.find("..") == std::string::npos &&
         rest.size() > 5 && rest.substr(rest.size() - 5) == ".json";
}

// Matches exact spelling and case. The position doubles as the enumeration value, so "LapKnockout"
// gives 1 in kRaceTypeNames; `count` must not exceed the length of the array.
int IndexOf(const char* const* names, int count, const std::string& text) {
  for (int i = 0; i < count; ++i)
    if (text == names[i]) return i;
  return -1;
}

// Reads straight through without stopping at an error, because the reader keeps the first one. `v`
// may therefore be partly filled on failure. An empty or duplicate name is caught afterwards by
// claimName.
void ReadVehicle(JsonReader& r, const Json& e, const std::string& at, VehicleEntry& v) {
  v.name = r.String(e, "name", at);
  v.resourceName = r.String(e, "resourceName", at);
  v.file = r.String(e, "file", at);
  v.price = r.InRange(r.Int(e, "price", at), 0, 100000000, at + ".price");
  v.unlocked = r.BoolOr(e, "unlocked", at, false);
  v.speed = r.InRange(r.Float(e, "speed", at), 0.0f, 1.0f, at + ".speed");
  v.acceleration = r.InRange(r.Float(e, "acceleration", at), 0.0f, 1.0f, at + ".acceleration");
  v.handling = r.InRange(r.Float(e, "handling", at), 0.0f, 1.0f, at + ".handling");
  v.braking = r.InRange(r.Float(e, "braking", at), 0.0f, 1.0f, at + ".braking");
  // From here the checks run only while nothing has failed, since they look at values that an
  // earlier error may have left unread.
  if (r.ok() && v.resourceName.empty()) r.Fail(at + ".resourceName", "must not be empty");
  if (r.ok() && !PlainRelativeFile(v.file, "vehicles"))
    r.Fail(at + ".file", "expected a file \"vehicles/<name>.json\"");
}

void ReadTrack(JsonReader& r, const Json& e, const std::string& at, TrackEntry& t) {
  t.name = r.String(e, "name", at);
  t.file = r.String(e, "file", at);
  t.sceneName = r.String(e, "sceneName", at);
  t.price = r.InRange(r.Int(e, "price", at), 0, 100000000, at + ".price");
  t.unlocked = r.BoolOr(e, "unlocked", at, false);
  t.raceType = r.String(e, "raceType", at);
  t.aiDifficulty = r.String(e, "aiDifficulty", at);
  t.laps = r.InRange(r.Int(e, "laps", at), 1, 1000, at + ".laps");
  t.aiCount = r.InRange(r.Int(e, "aiCount", at), 0, 23, at + ".aiCount");
  t.coinsRewardAfterCompletion = r.InRange(r.Int(e, "coinsRewardAfterCompletion", at), 0, 100000000,
                                           at + ".coinsRewardAfterCompletion");
  // The checks below interpret the texts read above, so they make sense only if every field was
  // read.
  if (!r.ok()) return;
  // An unknown text leaves -1 in the entry, and the entry is kept, so use this value only for a
  // track without a fault.
  t.raceTypeValue = IndexOf(kRaceTypeNames, 7, t.raceType);
  if (t.raceTypeValue < 0) r.Fail(at + ".raceType", "unknown race type \"" + t.raceType + "\"");
  t.aiDifficultyValue = IndexOf(kDifficultyTexts, 4, t.aiDifficulty);
  if (r.ok() && t.aiDifficultyValue < 0)
    r.Fail(at + ".aiDifficulty", "expected \"Custom\", \"Easy\", \"Medium\" or \"Hard\", found \"" +
                                     t.aiDifficulty + "\"");
  if (r.ok() && !PlainRelativeFile(t.file, "tracks"))
    r.Fail(at + ".file", "expected a file \"tracks/<name>.json\"");
  // Looks for path parts anywhere in the name, so "a..b" counts as path-like too.
  const bool pathLike = t.sceneName.find('/') != std::string::npos ||
                        t.sceneName.find('\\') != std::string::npos ||
                        t.sceneName.find("..") != std::string::npos;
  if (r.ok() && (t.sceneName.empty() || pathLike))
    r.Fail(at + ".sceneName", "a scene name is a plain name (no '/', '\\\\' or \"..\")");
  if (r.ok() && IsReservedSceneName(t.sceneName))
    r.Fail(at + ".sceneName", "\"" + t.sceneName + "\" is a scene the game already has");
}

// "bodyColors" or "rims": each entry on its own, like the vehicles.
void ReadPaintOptions(const Json& j, const std::string& file, const char* list,
                      std::vector<PaintOption>& out, std::vector<LoadError>& dropped) {
  // This reader covers only the list itself. If the list has the wrong type, its error goes to
  // `dropped`, no options are added and the rest of the catalogue still loads.
  JsonReader top(file);
  const Json* entries = top.OptionalArray(j, list, "");
  if (!top.ok()) return dropped.push_back(top.error());
  if (!entries) return;
  // Made anew for each call, so a body colour and a rim may both have ID 1.
  std::set<int> ids;
  for (size_t i = 0; i < entries->size(); ++i) {
    const std::string at = JsonReader::Index(list, i);
    JsonReader r(file);
    PaintOption o;
    const Json& e = (*entries)[i];
    o.name = r.String(e, "name", at);
    o.ID = r.InRange(r.Int(e, "ID", at), 0, 1000000, at + ".ID");
    o.price = r.InRange(r.Int(e, "price", at), 0, 100000000, at + ".price");
    const std::string color = r.String(e, "color", at);
    if (r.ok()) {
      if (auto c = ParseHexColor(color))
        o.color = *c;
      else
        r.Fail(at + ".color", "expected a colour \"#RRGGBB\", found \"" + color + "\"");
    }
    if (r.ok() && o.name.empty()) r.Fail(at + ".name", "must not be empty");
    // The ID is claimed only once everything else has passed. If the first option with ID 3 has a
    // bad colour, a later valid option with ID 3 is still accepted.
    if (r.ok() && !ids.insert(o.ID).second)
      r.Fail(at + ".ID", std::to_string(o.ID) + " is used by another option");
    // A faulty option leaves no gap, so those after it move up. That is harmless to ownership,
    // which goes by ID and not by position.
    if (r.ok())
      out.push_back(std::move(o));
    else
      dropped.push_back(r.error());
  }
}

}  // namespace

// Compares the exact name. "CarRace" is in the set because the tournament loads that scene, so a
// career track cannot take it.
bool IsReservedSceneName(const std::string& name) {
  static const std::set<std::string> kScenes = {"BikeMenu",    "CarRace", "SplashScreen",
                                                "SplashScene", "Consent", "Test"};
  return kScenes.count(name) > 0;
}

// Tries whole keys first, then prefixes. "Currency" is refused but "Currency 2" is not, whereas
// "BodyColorful" is refused because it begins with "BodyColor". A new stored key or key family has
// to be added here, or a catalogue entry could take its name.
bool IsReservedKey(const std::string& name) {
  static const std::set<std::string> kKeys = {"PlayerVehicleIndex",
                                              "PlayerVehicle",
                                              "PlayerName",
                                              "RaceType",
                                              "AiDifficulty",
                                              "Opponents",
                                              "Laps",
                                              "CoinsRewardOnRaceComplete",
                                              "TrackIndex",
                                              "SelectedTrack",
                                              "Currency",
                                              "MasterVolume",
                                              "GraphicLevel",
                                              "AutoAcceleration",
                                              "MobileControlType",
                                              "ENVIRONMENT",
                                              "LEFT_HANDED",
                                              "SELECTED_AVATAR",
                                              "SelectedVehicle",
                                              "PLAYER_SELECTION",
                                              "TRACK_SELECTION",
                                              "TRACK_SELECTION_FREE_MODE",
                                              "WELCOME_REWARD",
                                              "ASKED_FOR_PROFILE_SET",
                                              "LANGUAGE_SELECTED",
                                              "IsFirsttime"};
  if (kKeys.count(name)) return true;
  static const char* const kPrefixes[] = {"BestTime",         "BodyColor",  "VehicleRim",
                                          "CurrentBodyColor", "CurrentRim", "LastReward",
                                          "DebugTime"};
  for (const char* p : kPrefixes)
    if (name.rfind(p, 0) == 0) return true;
  return false;
}

// The path is also handed on as the file name that errors from parsing will carry.
Loaded<Catalogue> ReadCatalogue(const std::string& path) {
  Loaded<Json> json = ReadJsonFile(path);
  if (!json) return json.error();
  return ParseCatalogue(json.value(), path);
}

Loaded<Catalogue> ParseCatalogue(const Json& j, const std::string& file) {
  Catalogue c;
  c.file = file;
  {
    // These are the checks that fail the whole file. They must come before j["vehicles"] and
    // j["tracks"] below, because indexing a const Json with an absent key is undefined.
    JsonReader top(file);
    top.InRange(top.Int(j, "format", ""), 1, 1, "format");
    top.Array(j, "vehicles", "");
    top.Array(j, "tracks", "");
    if (!top.ok()) return top.error();
  }
  std::set<std::string> names;  // unlock keys share one key space
  // Claims a name for an entry that has passed so far. An entry that already failed claims
  // nothing, so a valid later entry may use the same name.
  auto claimName = [&](JsonReader& r, const std::string& name, const std::string& field) {
    if (!r.ok()) return;
    if (name.empty()) return r.Fail(field, "must not be empty");
    if (IsReservedKey(name))
      return r.Fail(field, "\"" + name + "\" would overwrite a stored setting of the game");
    if (!names.insert(name).second) r.Fail(field, "\"" + name + "\" is used by another entry");
  };

  const Json& vehicles = j["vehicles"];
  // Vehicles claim their names first, so if a vehicle and a track share a name, the track is the
  // one marked faulty.
  for (size_t i = 0; i < vehicles.size(); ++i) {
    const std::string at = JsonReader::Index("vehicles", i);
    JsonReader r(file);
    VehicleEntry v;
    ReadVehicle(r, vehicles[i], at, v);
    claimName(r, v.name, at + ".name");
    // A faulty entry keeps its place, so the entries after it keep their numbers.
    if (!r.ok()) c.dropped.push_back(r.error());
    // Exactly one element is added per vehicle, with or without a fault, so vehicleFaults[i]
    // always belongs to vehicles[i]. With only the second of three at fault, the list reads none,
    // error, none.
    c.vehicleFaults.push_back(r.ok() ? std::nullopt : std::optional<LoadError>(r.error()));
    c.vehicles.push_back(std::move(v));
  }
  std::set<std::string> scenes;
  const Json& tracks = j["tracks"];
  for (size_t i = 0; i < tracks.size(); ++i) {
    const std::string at = JsonReader::Index("tracks", i);
    JsonReader r(file);
    TrackEntry t;
    ReadTrack(r, tracks[i], at, t);
    // The name is claimed before the scene is compared, so a track refused for a repeated scene
    // still holds its name.
    claimName(r, t.name, at + ".name");
    // Best times are stored per scene, so each track has a scene of its own.
    if (r.ok() && !scenes.insert(t.sceneName).second)
      r.Fail(at + ".sceneName", "\"" + t.sceneName + "\" is the scene of another track");
    if (!r.ok()) c.dropped.push_back(r.error());
    // Kept in step with `tracks` in the same way as the vehicle faults; LoadContentCatalogue reads
    // both lists with one index.
    c.trackFaults.push_back(r.ok() ? std::nullopt : std::optional<LoadError>(r.error()));
    c.tracks.push_back(std::move(t));
  }

  ReadPaintOptions(j, file, "bodyColors", c.bodyColors, c.dropped);
  ReadPaintOptions(j, file, "rims", c.rims, c.dropped);

  // One reader serves the whole tournament, so its first error ends the reading of it. Without a
  // "tournament" object the defaults stand: scene "CarRace" and no tracks.
  JsonReader r(file);
  if (const Json* tour = r.OptionalObject(j, "tournament", "")) {
    c.tournament.sceneName = r.StringOr(*tour, "sceneName", "tournament", c.tournament.sceneName);
    if (r.ok() && c.tournament.sceneName != "CarRace")
      r.Fail("tournament.sceneName", "tournament races load the scene \"CarRace\"");
    if (const Json* list = r.Array(*tour, "tracks", "tournament"); list && r.ok()) {
      for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = JsonReader::Index("tournament.tracks", i);
        if (!(*list)[i].is_string()) {
          r.Fail(at, "expected a track name");
          break;
        }
        // Names are stored as written, repeats included. Whether a track of that name exists is
        // settled in LoadContentCatalogue, once the track files are loaded.
        c.tournament.tracks.push_back((*list)[i].get<std::string>());
      }
    }
  }
  // A fault discards the whole list instead of keeping the part before it: ["Track #1", 5] fails
  // at the second element and leaves no tracks.
  if (!r.ok()) {
    c.dropped.push_back(r.error());
    c.tournament.tracks.clear();
  }
  return c;
}

}  // namespace content
