#pragma once
// Builds the race screen into a race scene: the HUD canvas with RaceUI and
// all its panels (laid out on the theme's 1280 × 720 reference and scaled to
// any screen), the touch controls' canvas, the name-tag template the race
// manager copies for each opponent, the map-marker templates it copies for
// the player and each opponent (handed to the scene's race manager when it
// is already built and has none), and the 3D direction arrow. Assembled
// inactive and then activated, so RaceUI wakes with its elements set, in a
// scene being built or in a running one (tests).
//
// Element names tests and tools find: "Rank", "Lap", "CurrentLapTime",
// "PreviousLapTime", "BestLapTime", "TotalTime", "Countdown", "RaceInfo",
// "FinishedText", "WrongWayText", "RespawnHint", "Speed", "Gear",
// "NitroBar", "Needle", "Minimap", "Standings Row k" (k from 0) with
// "Position" and "Name"; panels "Starting Grid Panel", "Race Panel",
// "Pause Panel", "Fail Panel", "Race Complete Panel", "Replay Panel";
// buttons "Start Button", "Resume Button", "Restart Button", "Exit Button",
// "Next Button", "Fail Restart Button", "Fail Exit Button",
// "Pause Restart Button", "Pause Exit Button"; results "PlayerRank",
// "PlayerRankPostfix", "RewardCurrency", "Result Row k" with "Position",
// "Name", "Vehicle", "BestLap", "TotalTime"; "FailTitle", "FailReason".
#include <vector>

#include "engine/math/vector.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class RaceUI;
struct HudTheme;

struct RaceUIOptions {
  // The track's centre line (world x, z) for the map; empty: the route's
  // nodes when the scene starts.
  std::vector<engine::Vector2> mapOutline;
  const HudTheme* theme = nullptr;  // null: HudTheme::Default()
  bool touchControls = true;        // the driving controls' canvas
};

struct RaceUIBuild {
  RaceUI* ui = nullptr;
  // Inactive; the race manager's `racerName` template.
  engine::GameObject* racerNameTemplate = nullptr;
  engine::GameObject* arrow = nullptr;  // "WaypointArrow"
  // Inactive; the race manager's `playerPointer` and `opponentPointer`.
  engine::GameObject* playerPointerTemplate = nullptr;
  engine::GameObject* opponentPointerTemplate = nullptr;
};

RaceUIBuild BuildRaceUI(engine::Scene& scene, const RaceUIOptions& options = {});
