#pragma once
// Reads a track file into TrackData and checks every field: presence, type,
// range, and that the centre line closes (its last point repeats the first).
// Geometric checks that need the spline (crossings, curves tighter than the
// road, path nodes) are done by BuildTrackLayout.
#include <string>

#include "content/builder/common/json_reader.h"
#include "content/builder/track/track_data.h"

namespace content {

// How far the last control point may lie from the first and still close the loop.
inline constexpr float kCloseTolerance = 1.0f;

Loaded<TrackData> ReadTrackData(const std::string& path);
// `file` names the source in errors; `id` is the track's id.
Loaded<TrackData> ParseTrackData(const Json& json, const std::string& file, const std::string& id);

}  // namespace content
