/*
 * Builds a track's parts in dependency order: markers come from the layout, meshes need both, and
 * scenery and lamp posts need the finished meshes.
 */
#include "content/builder/track/built_track.h"

namespace content {

BuiltTrack BuildTrack(const TrackLayout& layout) {
  BuiltTrack t{layout, PlaceMarkers(layout), {}, {}, {}};
  t.meshes = BuildTrackMeshes(t.layout, t.markers);
  t.scenery = BuildScenery(t.layout, t.meshes);
  t.lamps = BuildLampPosts(t.layout, t.meshes);
  return t;
}

Loaded<BuiltTrack> LoadAndBuildTrack(const std::string& path) {
  Loaded<TrackLayout> layout = LoadTrack(path);
  // A failed load is passed on and nothing is built.
  if (!layout) return layout.error();
  return BuildTrack(layout.value());
}

}  // namespace content
