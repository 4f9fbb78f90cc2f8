#pragma once
// How a race environment looks: the sky, the sun (or moon), ambient light,
// fog, whether the cars' headlights and the track's lamps are lit, and which
// of the track's scenery groups it shows or hides. content/environments.json
// holds the four looks (Day, Night, Evening, Mountains) with the menu's
// unlock levels; a track may change any field of any look in its
// "environments" block (docs/environments.md). Engine-independent data.
#include <optional>
#include <string>
#include <vector>

#include "content/builder/common/json_reader.h"
#include "content/builder/track/track_data.h"
#include "engine/scene/mesh.h"

namespace content {

// The environments in their game numbering (1 Day .. 4 Mountains).
inline constexpr const char* kEnvironmentNames[] = {"Day", "Night", "Evening", "Mountains"};
inline constexpr int kEnvironmentCount = 4;
// 1..4 for a name above (exact case), 0 for any other.
int EnvironmentNumber(const std::string& name);

// The scenery groups a look may show or hide: children of a level
// object's "Decor" built for every track.
inline constexpr const char* kSceneryGroups[] = {"Backdrop",    "Mountain Range", "Vegetation",
                                                 "Grandstands", "Lamp Glow",      "Lamp Lights"};
bool IsSceneryGroup(const std::string& name);

struct SkyLook {
  engine::Color zenith{0.25f, 0.50f, 0.90f, 1.0f};
  engine::Color horizon{0.70f, 0.82f, 0.95f, 1.0f};
  engine::Color ground{0.35f, 0.36f, 0.34f, 1.0f};
  float horizonSharpness = 2.5f;
  engine::Color sunColor{1.0f, 0.95f, 0.80f, 1.0f};
  float sunSize = 0.035f;  // radians
  float sunGlow = 0.35f;   // 0..1
  float stars = 0.0f;      // 0..1
  bool mountains = false;  // silhouettes on the horizon
  engine::Color mountainColor{0.30f, 0.34f, 0.40f, 1.0f};
  float mountainHeight = 0.08f;  // radians
};

struct EnvironmentLook {
  std::string name;           // "Day", "Night", "Evening", "Mountains"
  int number = 0;             // 1..4 (EnvironmentEnum)
  int unlockAfterLevels = 1;  // the menu's level lock: open from this level
  SkyLook sky;
  // The sun: pitch down from the horizon and yaw about up, degrees.
  float sunPitch = 50.0f, sunYaw = 35.0f;
  engine::Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  float sunIntensity = 1.0f;
  engine::Color ambient{0.42f, 0.45f, 0.52f, 1.0f};
  float ambientIntensity = 1.0f;
  bool fog = true;
  engine::Color fogColor{0.70f, 0.82f, 0.95f, 1.0f};
  float fogStart = 250.0f, fogEnd = 1600.0f;  // metres, linear
  bool headlights = false;                    // the cars' headlights and lamps lit
  bool lamps = false;                         // the track's lamp posts lit
  std::vector<std::string> show, hide;        // scenery groups (kSceneryGroups)
};

// Reads `j` over `base`: every field is optional and keeps base's value
// when absent. Fails (through `r`, naming `path`) on a wrong type, a value
// out of range or an unknown scenery group.
EnvironmentLook ReadEnvironmentLook(JsonReader& r, const Json& j, const std::string& path,
                                    EnvironmentLook base);

// The four looks of content/environments.json, in game order (Day first).
// Each of the four names appears exactly once.
Loaded<std::vector<EnvironmentLook>> LoadEnvironmentLooks(const std::string& path);
Loaded<std::vector<EnvironmentLook>> ParseEnvironmentLooks(const Json& j, const std::string& file);

// The shared looks with the track's changes read over them.
Loaded<std::vector<EnvironmentLook>> ResolveTrackLooks(const std::vector<EnvironmentLook>& shared,
                                                       const TrackData& track);

}  // namespace content
