#pragma once
// Everything the scene assembly needs of one track, engine-independent:
// the layout, the race markers, the track meshes, the scenery and the
// lamp posts.
#include <string>

#include "content/builder/track/lamp_posts.h"
#include "content/builder/track/scenery.h"
#include "content/builder/track/track_layout.h"
#include "content/builder/track/track_markers.h"
#include "content/builder/track/track_meshes.h"

namespace content {

struct BuiltTrack {
  TrackLayout layout;
  TrackMarkers markers;
  TrackMeshes meshes;
  SceneryMeshes scenery;
  LampPosts lamps;
};

BuiltTrack BuildTrack(const TrackLayout& layout);
// LoadTrack, then BuildTrack.
Loaded<BuiltTrack> LoadAndBuildTrack(const std::string& path);

}  // namespace content
