#pragma once
// A track as it is written in content/tracks/<id>.json: a closed centre line
// of control points and the settings of the road, kerbs, grass margins,
// barriers, race markers and scenery. docs/content.md describes the format.
// Distances in metres, angles in degrees.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/builder/common/json_reader.h"
#include "engine/scene/mesh.h"

namespace content {

struct ControlPoint {
  // x and z in the ground plane, y = height of the road's centre.
  engine::Vector3 position{0.0f};
  float width = 12.0f;  // road width (kerbs and margins are outside it)
  // Roll of the road about its direction: positive raises the left edge,
  // which banks a right-hand turn. -30 .. 30.
  float banking = 0.0f;
  // The segment from this point to the next is a bridge deck: it may pass
  // over another part of the road (at least kBridgeClearance above it).
  bool bridge = false;
};

struct KerbSettings {
  std::string surface = "Kerb";
  float width = 1.2f;
  // Kerbs line both edges where the centre line turns tighter than this.
  float maxRadius = 130.0f;
};

struct MarginSettings {
  std::string surface = "Grass";  // the name must contain "Grass"
  float width = 5.0f;
};

struct BarrierSettings {
  std::string surface = "Barrier";
  float height = 1.1f;
  float thickness = 0.6f;
};

struct MarkerSettings {
  float nodeSpacing = 15.0f;  // 10 .. 20 m between path nodes
  int gridSlots = 10;         // starting positions, at least 8
  float gridRowSpacing = 8.0f;
  // Distance of the pole position behind the line. A racer's tracking point
  // runs 20 m ahead of it and a path node counts within 10 m of that point,
  // so the pole must stand well over 10 m short of the first node (half a
  // node spacing after the line), or its first lap would not count.
  float gridFirstRow = 12.0f;
  float timeTrialStartDistance = 30.0f;  // behind the line
  // Lap fractions (0 .. 1, exclusive) of the time checkpoints and the speed
  // traps; placed from the layout when absent.
  std::optional<std::vector<float>> timeCheckpoints;
  std::optional<std::vector<float>> speedTraps;
  // The checkpoint clocks give this many times the time a fast lap needs
  // from one checkpoint to the next (1 .. 3).
  float checkpointSlack = 1.5f;
};

struct ScenerySettings {
  int seed = 1;
  float density = 1.0f;  // 0 .. 3, trees and rocks per 100 m of track
  bool grandstands = true;
};

// Lamp posts along the road outside the barriers, on alternate sides; lit
// in the environments whose look says so (environment_look.h).
struct LampSettings {
  float spacing = 0.0f;  // metres between posts along the road; 0: no lamps
  float height = 8.0f;   // of the lamp head above the road
  float range = 34.0f;   // of its light
  float intensity = 2.2f;
  engine::Color color{1.0f, 0.84f, 0.60f, 1.0f};
};

struct TrackData {
  std::string file;         // where it was read from, for messages
  std::string id;           // file name without extension
  std::string title;        // shown name, e.g. "Speedway Oval"
  std::string environment;  // scenery set: "meadow", "forest", "desert", "alpine", "coast"
  std::string roadSurface = "Asphalt";
  std::vector<ControlPoint> centerLine;  // the closing repeat of the first point removed
  KerbSettings kerbs;
  MarginSettings margins;
  BarrierSettings barriers;
  MarkerSettings markers;
  ScenerySettings scenery;
  LampSettings lamps;
  // The track's changes to the environment looks ("environments.looks"):
  // the look's name and the fields to read over the shared look, in file
  // order. Checked when the track is read.
  std::vector<std::pair<std::string, Json>> lookChanges;
};

// Vertical room a bridge deck keeps above the road it passes over.
inline constexpr float kBridgeClearance = 5.0f;

// The scenery sets a track may name.
bool IsKnownEnvironment(const std::string& name);

}  // namespace content
