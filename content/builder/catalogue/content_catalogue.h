#pragma once
// The catalogue with its files loaded and checked: each vehicle entry with
// its vehicle file, each track entry with its laid-out track. An entry
// whose file is missing or faulty, or disagrees with the catalogue, keeps
// its place with `fault` set (an error naming the file and the field is
// logged): catalogue numbers ("Track #2", vehicle 3) and the stored indices
// that refer to them keep their meaning, and whoever offers the entry
// (menu lists, race scenes, the race command) refuses or skips it.
#include <optional>
#include <string>
#include <vector>

#include "content/builder/catalogue/catalogue.h"
#include "content/builder/track/track_layout.h"
#include "content/builder/vehicle/vehicle_data.h"

namespace content {

struct CatalogueVehicle {
  VehicleEntry entry;
  VehicleData data;                // default when faulty
  std::optional<LoadError> fault;  // why it cannot be driven
  bool usable() const { return !fault; }
};

struct CatalogueTrack {
  TrackEntry entry;
  TrackLayout layout;              // empty when faulty
  std::string trackLength;         // shown text, e.g. "1.49 km"
  std::optional<LoadError> fault;  // why it cannot be raced
  bool usable() const { return !fault; }
};

struct ContentCatalogue {
  std::vector<CatalogueVehicle> vehicles;     // catalogue order, faulty ones included
  std::vector<CatalogueTrack> tracks;         // career order, faulty ones included
  TournamentEntry tournament;                 // only names of tracks that loaded
  std::vector<PaintOption> bodyColors, rims;  // the garage's options
  std::vector<LoadError> errors;              // every fault, and entries the catalogue dropped
  std::vector<std::string> warnings;

  // Usable tracks only.
  const CatalogueTrack* FindTrack(const std::string& name) const;
  const CatalogueTrack* FindTrackByScene(const std::string& sceneName) const;
};

// Reads content/catalogue.json under `contentDirectory` and every file it
// names. Errors and warnings are also written to the log.
ContentCatalogue LoadContentCatalogue(const std::string& contentDirectory);

// "1.49 km" (two decimals from 1 km on), else "640 m".
std::string FormatTrackLength(float metres);

}  // namespace content
