/*
 * Loads the file behind each sound catalogue entry and gathers the results, errors and warnings in
 * one ContentCatalogue. Entries are handled in catalogue order and added even when faulty, so
 * positions match those in the catalogue. Tournament names are resolved after the tracks, since
 * they are looked up among the tracks already loaded. Checks against names the game relies on
 * follow, and everything is logged once at the end. Loading never reports failure by itself:
 * callers look at `errors` and at each entry's `fault`.
 */
#include "content/builder/catalogue/content_catalogue.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"

namespace content {

// The pointer refers to an element of `tracks`, so it lasts only as long as that vector is left
// unchanged. At most one usable track can match, as ParseCatalogue refuses repeated names.
const CatalogueTrack* ContentCatalogue::FindTrack(const std::string& name) const {
  for (const CatalogueTrack& t : tracks)
    if (t.usable() && t.entry.name == name) return &t;
  return nullptr;
}

const CatalogueTrack* ContentCatalogue::FindTrackByScene(const std::string& sceneName) const {
  for (const CatalogueTrack& t : tracks)
    if (t.usable() && t.entry.sceneName == sceneName) return &t;
  return nullptr;
}

std::string FormatTrackLength(float metres) {
  char buf[32];
  if (metres >= 1000.0f)
    std::snprintf(buf, sizeof buf, "%.2f km", static_cast<double>(metres) / 1000.0);
  else
    std::snprintf(buf, sizeof buf, "%d m", static_cast<int>(std::lround(metres)));
  return buf;
}

ContentCatalogue LoadContentCatalogue(const std::string& dir) {
  ContentCatalogue out;
  Loaded<Catalogue> catalogue = ReadCatalogue(dir + "/catalogue.json");
  // An unreadable catalogue leaves all lists empty, but the checks further down still run and add
  // their warnings.
  if (!catalogue) {
    out.errors.push_back(catalogue.error());
  } else {
    const Catalogue& c = catalogue.value();
    // These already include the faults of entries marked in the catalogue, which is why the loops
    // below do not add those again.
    out.errors = c.dropped;
    out.warnings = c.warnings;
    for (size_t i = 0; i < c.vehicles.size(); ++i) {
      const VehicleEntry& e = c.vehicles[i];
      CatalogueVehicle v{e, {}, c.vehicleFaults[i]};
      // The file of such an entry is not opened, because its path may be the very field that
      // failed.
      if (v.fault) {
        out.vehicles.push_back(std::move(v));
        continue;  // reported with the catalogue's own errors
      }
      Loaded<VehicleData> data = ReadVehicleData(dir + "/" + e.file);
      if (!data) {
        v.fault = data.error();
      } else if (data.value().name != e.name || data.value().resourceName != e.resourceName) {
        // Both names must agree with the vehicle file. The error is filed under the catalogue
        // entry and quotes both sides, since either file may be the one to correct.
        v.fault = LoadError{c.file, "vehicles[" + std::to_string(i) + "]",
                            "\"" + e.name + "\" / \"" + e.resourceName + "\" does not match " +
                                e.file + " (\"" + data.value().name + "\" / \"" +
                                data.value().resourceName + "\")"};
      } else {
        v.data = data.take();
      }
      // Only faults found while loading the vehicle file reach this line; the catalogue's own left
      // the loop above.
      if (v.fault) out.errors.push_back(*v.fault);
      out.vehicles.push_back(std::move(v));
    }
    for (size_t i = 0; i < c.tracks.size(); ++i) {
      const TrackEntry& e = c.tracks[i];
      CatalogueTrack t{e, {}, {}, c.trackFaults[i]};
      if (t.fault) {
        out.tracks.push_back(std::move(t));
        continue;
      }
      Loaded<TrackLayout> layout = LoadTrack(dir + "/" + e.file);
      if (!layout) {
        t.fault = layout.error();
        out.errors.push_back(*t.fault);
        out.tracks.push_back(std::move(t));
        continue;
      }
      const int slots = layout.value().data().markers.gridSlots;
      // The extra one is the player's car: 4 opponents need 5 positions, so 5 pass and 4 give a
      // warning. The track stays usable either way.
      if (e.aiCount + 1 > slots)
        out.warnings.push_back(e.name + ": " + std::to_string(e.aiCount) +
                               " opponents do not fit the " + std::to_string(slots) +
                               " starting positions of " + e.file);
      t.layout = layout.take();
      // Measured on t.layout, because take() on the line before has already handed over the loaded
      // layout.
      t.trackLength = FormatTrackLength(t.layout.length());
      out.tracks.push_back(std::move(t));
    }
    // Needs out.tracks complete, as FindTrack searches it. A name whose track is faulty is left
    // out just like an unknown one.
    for (const std::string& name : c.tournament.tracks) {
      if (out.FindTrack(name))
        out.tournament.tracks.push_back(name);
      else
        out.warnings.push_back("tournament track \"" + name +
                               "\" is not in the catalogue; it is left out");
    }
    out.tournament.sceneName = c.tournament.sceneName;
    out.bodyColors = c.bodyColors;
    out.rims = c.rims;
  }

  // What other parts of the game count on.
  for (size_t i = 0; i < out.tracks.size(); ++i) {
    // Numbers follow the place in the list, counted from 1 with faulty tracks included, so the
    // track at index 1 must be "Track #2" even if the one before it failed.
    const std::string expected = "Track #" + std::to_string(i + 1);
    if (out.tracks[i].usable() && out.tracks[i].entry.name != expected)
      out.warnings.push_back("career track " + std::to_string(i + 1) + " is named \"" +
                             out.tracks[i].entry.name + "\"; winning a career race unlocks \"" +
                             expected + "\"");
  }
  // A reward vehicle that is listed but faulty counts as absent here.
  for (const char* reward : {"Formula Car 2", "Formula Car 3", "Formula Car 5"}) {
    bool found = false;
    for (const CatalogueVehicle& v : out.vehicles)
      found = found || (v.usable() && v.entry.name == reward);
    if (!found)
      out.warnings.push_back(std::string("the daily rewards give \"") + reward +
                             "\", which is not in the catalogue");
  }
  bool owned = false;
  for (const CatalogueVehicle& v : out.vehicles) owned = owned || (v.usable() && v.entry.unlocked);
  if (!owned) out.warnings.push_back("no vehicle is unlocked from the start");
  if (!out.tracks.empty() && !out.tracks.front().entry.unlocked)
    out.warnings.push_back("the first career track is not unlocked from the start");
  if (out.tournament.tracks.empty()) out.warnings.push_back("the tournament scene has no tracks");

  for (const LoadError& e : out.errors) engine::Log::Error(e.ToString());
  for (const std::string& w : out.warnings) engine::Log::Warning("catalogue: " + w);
  return out;
}

}  // namespace content
