#pragma once
// Scenery by environment, for the eye only (no colliders): trees or cacti
// and rocks in a band outside the barriers, grandstands along the start
// straight, a ring of hills or mountains on the horizon, and a ring of
// high snow-capped peaks farther out (shown by the mountain environment). Placement is
// seeded by the track's scenery seed and keeps clear of every part of the
// road.
#include "content/builder/track/track_layout.h"
#include "content/builder/track/track_meshes.h"

namespace content {

struct SceneryMeshes {
  engine::MeshPtr vegetation;     // trees and rocks
  engine::MeshPtr stands;         // grandstands
  engine::MeshPtr backdrop;       // distant hills
  engine::MeshPtr mountainRange;  // high snow-capped peaks beyond the hills
  int itemCount = 0;
};

// Nothing is placed closer than this to the outside of any barrier.
inline constexpr float kSceneryClearance = 4.0f;

SceneryMeshes BuildScenery(const TrackLayout& layout, const TrackMeshes& meshes);

}  // namespace content
