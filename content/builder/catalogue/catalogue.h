#pragma once
// The catalogue, content/catalogue.json: the vehicles and tracks the menu
// offers and the race scenes carry, in menu order, with their prices, stat
// bars, unlock state and (for tracks) the career race set-up, plus the
// tournament scene's tracks. Names are the unlock keys in the preference
// store. docs/content.md describes the format.
//
// ReadCatalogue checks each entry on its own: an entry with a missing
// field, a wrong type, a value out of range, or a name or scene name that
// is not allowed is marked faulty with an error naming the file and the
// field, keeping its place, and the others are kept. A file that is not a
// catalogue at all fails.
#include <optional>
#include <string>
#include <vector>

#include "content/builder/common/json_reader.h"
#include "engine/scene/mesh.h"

namespace content {

struct VehicleEntry {
  std::string name;          // unlock key, e.g. "Formula Car 1"
  std::string resourceName;  // stored as "PlayerVehicle"
  std::string file;          // relative to content/, e.g. "vehicles/formula_car_1.json"
  int price = 0;
  bool unlocked = false;                                                     // owned from the start
  float speed = 0.5f, acceleration = 0.5f, handling = 0.5f, braking = 0.5f;  // stat bars, 0..1
};

struct TrackEntry {
  std::string name;       // unlock key, "Track #N" for career tracks
  std::string file;       // relative to content/, e.g. "tracks/speedway_oval.json"
  std::string sceneName;  // the race scene registered for this track
  int price = 0;
  bool unlocked = false;
  // Career race set-up (the menu's MenuTrack fields).
  std::string raceType = "Circuit";     // one of the seven race type names
  int raceTypeValue = 0;                // its RaceType value, 0..6
  std::string aiDifficulty = "Medium";  // "Custom", "Easy", "Medium" or "Hard"
  int aiDifficultyValue = 2;            // its AiDifficulty value, 0..3
  int laps = 3;
  int aiCount = 4;
  int coinsRewardAfterCompletion = 500;
};

// A garage option: a body colour or a rim finish, painted on every vehicle
// (the option's texture for each vehicle is made from `color`). `ID` is the
// option's identity in the ownership keys ("BodyColor" + ID + vehicle
// name); IDs are unique within their list. A price of 0 is owned from the
// start.
struct PaintOption {
  std::string name;
  int ID = 0;
  int price = 0;
  engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

struct TournamentEntry {
  std::string sceneName = "CarRace";
  std::vector<std::string> tracks;  // track names, each drawn with equal chance
};

struct Catalogue {
  std::string file;
  std::vector<VehicleEntry> vehicles;
  std::vector<TrackEntry> tracks;
  TournamentEntry tournament;
  std::vector<PaintOption> bodyColors;  // optional lists, menu order
  std::vector<PaintOption> rims;
  // An entry at fault keeps its place (its number) with its fault here,
  // entry for entry; the others keep their numbers.
  std::vector<std::optional<LoadError>> vehicleFaults, trackFaults;
  std::vector<LoadError>
      dropped;  // every entry at fault (and paint options left out), with the reason
  std::vector<std::string> warnings;
};

// Texts of the race types and difficulties, in enumeration order.
inline constexpr const char* kRaceTypeNames[7] = {
    "Circuit", "LapKnockout", "TimeTrial", "SpeedTrap", "Checkpoints", "Elimination", "Drift"};
inline constexpr const char* kDifficultyTexts[4] = {"Custom", "Easy", "Medium", "Hard"};

// Scene names the game already uses; no track may take one.
bool IsReservedSceneName(const std::string& name);
// Whether a catalogue name would collide with a fixed preference key or a
// key family built from a prefix ("BestTime" + scene, "BodyColor" + ...).
bool IsReservedKey(const std::string& name);

Loaded<Catalogue> ReadCatalogue(const std::string& path);
Loaded<Catalogue> ParseCatalogue(const Json& json, const std::string& file);

}  // namespace content
