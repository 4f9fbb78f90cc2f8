#pragma once
// Lamp posts along the road (the track's "environments.lamps"): a post just
// outside the barrier every `spacing` metres, on alternate sides, with an
// arm reaching over the road's edge and a lamp head at its end. A post that
// would stand on or beside another part of the road (a crossing, a
// hairpin's other leg) is left out. The lights hang under the heads.
#include <vector>

#include "content/builder/track/track_layout.h"
#include "content/builder/track/track_meshes.h"

namespace content {

struct LampPoint {
  engine::Vector3 position{0.0f};  // of the light, under the head
  float range = 34.0f;
  float intensity = 2.2f;
  engine::Color color = engine::Color::White();
};

struct LampPosts {
  engine::MeshPtr posts;  // poles, arms and the heads' housings
  engine::MeshPtr glow;   // the heads' lenses, drawn glowing where lamps are lit
  std::vector<LampPoint> lights;
};

// Room a post keeps from the footprint (road, kerbs, margins, barriers) of
// every other part of the road.
inline constexpr float kLampPostClearance = 1.0f;

LampPosts BuildLampPosts(const TrackLayout& layout, const TrackMeshes& meshes);

}  // namespace content
