/*
 * Turns track data into evenly spaced stations on a closed spline and rejects roads that cannot be
 * built. BuildTrackLayout stores the data and spline first, samples stations through At, smooths
 * their curvature, and then checks grade, tightness and crossings. At answers for any arc length
 * and Project finds the road position nearest a point; both depend on those stored stations.
 * Failures come back as errors naming the file and the field at fault.
 */
#include "content/builder/track/track_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/builder/track/road_crossing.h"
#include "content/builder/track/track_reader.h"
#include "engine/math/mathf.h"

namespace content {
namespace {

using engine::Vector3;
namespace Vec3 = engine::Vec3;

// The blend has zero slope at both ends, so width and banking pass through control points without
// a kink. From 12 to 16 m, a quarter of the way along gives 12.625 m, not 13.
float SmoothBlend(float a, float b, float t) {
  const float u = t * t * (3.0f - 2.0f * t);
  return a + (b - a) * u;
}

std::string Number(float v, const char* unit) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.0f%s", static_cast<double>(v), unit);
  return buf;
}

std::string PointField(int i) { return "centerLine[" + std::to_string(i) + "]"; }

// The road's frame from its direction and banking: right is level across
// the road before the banking rolls it about the direction.
void Frame(const Vector3& forward, float bankingDegrees, Vector3& right, Vector3& up) {
  Vector3 flatRight = Vec3::Cross(Vec3::up, forward);
  // A vertical direction has no level right, so the world's right stands in and avoids normalizing
  // a zero vector.
  if (Vec3::SqrMagnitude(flatRight) < 1e-8f) flatRight = Vec3::right;
  flatRight = Vec3::Normalized(flatRight);
  const Vector3 pitchedUp = Vec3::Normalized(Vec3::Cross(forward, flatRight));
  const float b = bankingDegrees * engine::Mathf::Deg2Rad;
  // Positive banking tips right downwards, which raises the left edge. Then up is taken from the
  // rolled right, so the three axes stay perpendicular.
  right = Vec3::Normalized(flatRight * std::cos(b) - pitchedUp * std::sin(b));
  up = Vec3::Normalized(Vec3::Cross(forward, right));
}

// Curvature from the change of heading over a few metres.
float RawCurvature(const ClosedSpline& spline, float s) {
  constexpr float h = 2.0f;
  const Vector3 f0 = spline.Tangent(s - h), f1 = spline.Tangent(s + h);
  const float y0 = std::atan2(f0.x, f0.z), y1 = std::atan2(f1.x, f1.z);
  float d = y1 - y0;
  // Headings jump at half a turn: from 179 to -179 degrees d is -358, corrected to 2. Over the 4 m
  // between samples that is a curvature of about 0.0087, a radius near 115 m, positive for a right
  // turn.
  if (d > engine::Mathf::PI) d -= 2.0f * engine::Mathf::PI;
  if (d < -engine::Mathf::PI) d += 2.0f * engine::Mathf::PI;
  return d / (2.0f * h);
}

}  // namespace

// With the default settings and a 12 m road this is 6 + 1.2 + 5 + 0.6 = 12.8 m. The kerb width is
// counted on straights too, so the footprint varies only with the road's width.
float TrackLayout::FootprintHalfWidth(const Station& st) const {
  return st.width * 0.5f + data_.kerbs.width + data_.margins.width + data_.barriers.thickness;
}

Station TrackLayout::At(float s) const {
  Station st;
  const float w = spline_.Wrap(s);
  int segment;
  float t;
  spline_.Locate(w, segment, t);
  const auto& cps = data_.centerLine;
  const ControlPoint& a = cps[static_cast<size_t>(segment)];
  const ControlPoint& b = cps[static_cast<size_t>(segment + 1) % cps.size()];
  st.s = w;
  st.segment = segment;
  st.center = spline_.Position(w);
  st.forward = spline_.Tangent(w);
  st.width = SmoothBlend(a.width, b.width, t);
  st.banking = SmoothBlend(a.banking, b.banking, t);
  // The flag is not blended: the whole segment takes it from the control point at its start.
  st.bridge = a.bridge;
  Frame(st.forward, st.banking, st.right, st.up);
  // The stations' (smoothed) curvature, between the two around s.
  if (!stations_.empty()) {
    const float f = w / spacing_;
    // The modulo covers a w that rounds up to the full lap, and the second index wraps so the last
    // station blends into the first.
    const size_t i = static_cast<size_t>(f) % stations_.size();
    const float t2 = f - std::floor(f);
    st.curvature =
        stations_[i].curvature * (1.0f - t2) + stations_[(i + 1) % stations_.size()].curvature * t2;
  } else {
    st.curvature = RawCurvature(spline_, w);
  }
  return st;
}

// Scans all stations for the nearest, then refines once along its direction. It needs a layout
// that has stations. The result's station stays the nearest one even when s ends up nearer a
// neighbour.
RoadProjection TrackLayout::Project(const Vector3& point) const {
  RoadProjection best;
  float bestScore = 1e30f;
  for (size_t i = 0; i < stations_.size(); ++i) {
    const Vector3 d = point - stations_[i].center;
    // Height counts three times, so a bridge and the road below stay apart.
    const float score = d.x * d.x + d.z * d.z + 9.0f * d.y * d.y;
    if (score < bestScore) {
      bestScore = score;
      best.station = i;
    }
  }
  // Refine along the road between the neighbouring stations.
  const Station& near = stations_[best.station];
  const float along = Vec3::Dot(point - near.center, near.forward);
  // The clamp limits the correction to one spacing, so a point far from the road cannot push the
  // result away from the station found.
  const Station st = At(near.s + std::clamp(along, -spacing_, spacing_));
  const Vector3 d = point - st.center;
  best.s = st.s;
  best.lateral = Vec3::Dot(d, st.right);
  best.height = Vec3::Dot(d, st.up);
  best.distance = Vec3::Magnitude(d);
  return best;
}

float TrackLayout::LowestFootprintHeight() const {
  float lowest = 1e30f;
  for (const Station& st : stations_) {
    const float half = FootprintHalfWidth(st);
    // Both edges are tested because banking lowers one and raises the other, to either side.
    lowest = std::min({lowest, (st.center + st.right * half).y, (st.center - st.right * half).y});
  }
  return lowest;
}

Loaded<TrackLayout> BuildTrackLayout(const TrackData& data) {
  TrackLayout layout;
  layout.data_ = data;
  std::vector<Vector3> points;
  for (const ControlPoint& cp : data.centerLine) points.push_back(cp.position);
  layout.spline_ = ClosedSpline(std::move(points));
  const float length = layout.spline_.length();
  auto fail = [&](std::string field, std::string message) {
    return LoadError{data.file, std::move(field), std::move(message)};
  };
  // Must come before the spacing is worked out, which divides the length into stations.
  if (length <= 0.0f) return fail("centerLine", "the centre line has no length");

  const MarkerSettings& m = data.markers;
  if (static_cast<int>(std::lround(length / m.nodeSpacing)) < 2)
    return fail("markers.nodeSpacing",
                "the lap (" + Number(length, " m") + ") is too short for 2 path nodes");
  // Two slots share a row and an odd one gets its own, so 9 slots need 5 rows. The default 10
  // slots give 12 + 8 * 5 = 52 m; with the 30 m time trial start, the lap must be at least 164 m.
  const float gridDepth =
      m.gridFirstRow + m.gridRowSpacing * static_cast<float>((m.gridSlots + 1) / 2);
  if (gridDepth + m.timeTrialStartDistance > 0.5f * length)
    return fail("markers.gridSlots",
                "the starting grid (" + Number(gridDepth, " m") + ") does not fit in half the lap");

  const int count = std::max(8, static_cast<int>(std::lround(length / kStationSpacing)));
  // The spacing is stretched or shrunk to fit a whole number of stations, so the step from the
  // last to the first equals the others.
  layout.spacing_ = length / static_cast<float>(count);
  // Built while the layout has no stations yet, so At() measures the raw curvature.
  std::vector<Station> stations;
  stations.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    stations.push_back(layout.At(layout.spacing_ * static_cast<float>(i)));

  // The curve's own curvature jumps at control points (the spline is
  // smooth in direction, not in curvature); the stations carry it averaged
  // over about 13 m, which is what a car feels. The fold check below uses
  // the raw value.
  const size_t n = stations.size();
  std::vector<float> raw(n);
  for (size_t i = 0; i < n; ++i) raw[i] = stations[i].curvature;
  constexpr size_t kSmooth = 3;
  for (size_t i = 0; i < n; ++i) {
    float sum = 0.0f;
    // Averages the stations from i - 3 to i + 3. Adding n first keeps the unsigned index from
    // going below zero, and the minimum of 8 stations means none is counted twice.
    for (size_t j = 0; j <= 2 * kSmooth; ++j) sum += raw[(i + n - kSmooth + j) % n];
    stations[i].curvature = sum / static_cast<float>(2 * kSmooth + 1);
  }
  // From here on At returns the smoothed curvature, so raw has to be kept for the fold check.
  layout.stations_ = std::move(stations);

  std::vector<float> halfWidths;
  halfWidths.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const Station& st = layout.stations_[i];
    const float horizontal = std::hypot(st.forward.x, st.forward.z);
    // Multiplying by the horizontal part, not dividing by it, lets a vertical tangent fail the
    // check without a division by zero.
    if (std::fabs(st.forward.y) > kMaxGrade * horizontal)
      return fail(PointField(st.segment), "the road climbs or drops more steeply than " +
                                              Number(kMaxGrade * 100.0f, "%") +
                                              " after this point");
    const float half = layout.FootprintHalfWidth(st);
    // The radius must be at least 1.1 times the half-width: with 12.8 m that is about 14.1 m. The
    // curvature cannot be zero inside this branch, so the radius in the message is finite.
    if (std::fabs(raw[i]) * half * 1.1f > 1.0f)
      return fail(PointField(st.segment),
                  "the curve after this point (radius " + Number(1.0f / std::fabs(raw[i]), " m") +
                      ") is tighter than the road with its margins is wide (" + Number(half, " m") +
                      " each side)");
    halfWidths.push_back(half);
  }

  // Runs after the tightness check because the search ignores nearby stretches, which is only
  // sound once no curve can fold back on itself.
  if (auto crossing = FindUnbridgedCrossing(layout.stations_, halfWidths, length)) {
    const Station& a = layout.stations_[crossing->stationA];
    const Station& b = layout.stations_[crossing->stationB];
    // Sorted so the message names the points in file order, whichever station came first.
    const int first = std::min(a.segment, b.segment), second = std::max(a.segment, b.segment);
    return fail("centerLine", "the road crosses itself without a bridge between " +
                                  PointField(first) + " and " + PointField(second) + " (" +
                                  Number(crossing->verticalGap, " m") + " apart in height)");
  }
  return layout;
}

// A read error is passed on unchanged, so callers handle reading and layout failures the same way.
Loaded<TrackLayout> LoadTrack(const std::string& path) {
  Loaded<TrackData> data = ReadTrackData(path);
  if (!data) return data.error();
  return BuildTrackLayout(data.value());
}

}  // namespace content
