#pragma once
// The road laid out along the centre line: stations every ~2 m of arc length
// with the road's frame (forward along the route, right and up tilted by the
// banking), width, curvature and bridge flag. Built from checked TrackData;
// BuildTrackLayout also refuses shapes that cannot be driven or built: a
// road that crosses itself without a bridge, a curve tighter than the road
// is wide, a climb steeper than kMaxGrade, or a lap too short for two path
// nodes.
#include <vector>

#include "content/builder/common/load_error.h"
#include "content/builder/track/closed_spline.h"
#include "content/builder/track/track_data.h"

namespace content {

inline constexpr float kStationSpacing = 2.0f;
inline constexpr float kMaxGrade = 0.3f;  // rise over run

struct Station {
  float s = 0.0f;  // arc length from the start/finish line (control point 0)
  engine::Vector3 center{0.0f};
  engine::Vector3 forward{0.0f, 0.0f, 1.0f};
  engine::Vector3 right{1.0f, 0.0f, 0.0f};  // across the road, banked
  engine::Vector3 up{0.0f, 1.0f, 0.0f};     // road normal, banked
  float width = 12.0f;
  float banking = 0.0f;
  // Signed horizontal curvature in 1/m: positive turns right.
  float curvature = 0.0f;
  bool bridge = false;
  int segment = 0;  // control point the station follows
};

// Where a world point lies relative to the road.
struct RoadProjection {
  size_t station = 0;
  float s = 0.0f;         // arc length of the nearest centre-line point
  float lateral = 0.0f;   // along the station's right, metres
  float height = 0.0f;    // above the road surface along its up
  float distance = 0.0f;  // from the centre line, metres
};

class TrackLayout {
 public:
  const TrackData& data() const { return data_; }
  const ClosedSpline& spline() const { return spline_; }
  const std::vector<Station>& stations() const { return stations_; }
  float length() const { return spline_.length(); }
  float stationSpacing() const { return spacing_; }

  // Interpolated frame at any arc length (wrapped).
  Station At(float s) const;
  // Half the full footprint (road, kerb, margin, barrier) at a station.
  float FootprintHalfWidth(const Station& st) const;
  // Nearest station to a point, by horizontal distance then height; the
  // search is global (a bridge and the road beneath it are told apart by
  // height).
  RoadProjection Project(const engine::Vector3& point) const;
  // Lowest point of the footprint, for the ground plane.
  float LowestFootprintHeight() const;

 private:
  friend Loaded<TrackLayout> BuildTrackLayout(const TrackData& data);
  TrackData data_;
  ClosedSpline spline_;
  std::vector<Station> stations_;
  float spacing_ = kStationSpacing;
};

Loaded<TrackLayout> BuildTrackLayout(const TrackData& data);
// ReadTrackData then BuildTrackLayout.
Loaded<TrackLayout> LoadTrack(const std::string& path);

}  // namespace content
