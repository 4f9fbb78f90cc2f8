#pragma once
// The catalogue with its files loaded and checked: each vehicle entry with
// its vehicle file, each track entry with its laid-out track. An entry
// whose file is missing or faulty, or disagrees with the catalogue, is left
// out (an error naming the file and the field is logged) and the game goes
// on without it; the menu's lists and the race scenes' lists are both made
// from what is left, so their indices agree.
#include <string>
#include <vector>

#include "content/builder/catalogue/catalogue.h"
#include "content/builder/track/track_layout.h"
#include "content/builder/vehicle/vehicle_data.h"

namespace content {

struct CatalogueVehicle {
  VehicleEntry entry;
  VehicleData data;
};

struct CatalogueTrack {
  TrackEntry entry;
  TrackLayout layout;
  std::string trackLength;  // shown text, e.g. "1.49 km"
};

struct ContentCatalogue {
  std::vector<CatalogueVehicle> vehicles;
  std::vector<CatalogueTrack> tracks;  // career order
  TournamentEntry tournament;          // only names of tracks that loaded
  std::vector<LoadError> errors;       // everything left out
  std::vector<std::string> warnings;

  const CatalogueTrack* FindTrack(const std::string& name) const;
  const CatalogueTrack* FindTrackByScene(const std::string& sceneName) const;
};

// Reads content/catalogue.json under `contentDirectory` and every file it
// names. Errors and warnings are also written to the log.
ContentCatalogue LoadContentCatalogue(const std::string& contentDirectory);

// "1.49 km" (two decimals from 1 km on), else "640 m".
std::string FormatTrackLength(float metres);

}  // namespace content
