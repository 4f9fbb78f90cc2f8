#include "content/builder/track/track_markers.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/builder/track/speed_profile.h"

namespace content {
namespace {

using engine::Quaternion;
using engine::Vector3;
namespace Vec3 = engine::Vec3;
namespace Quat = engine::Quat;

constexpr float kTriggerHeight = 6.0f;

struct Run {
  size_t start = 0;
  size_t count = 0;
};

// Maximal runs of consecutive stations (round the loop) where `pred` holds.
std::vector<Run> CyclicRuns(size_t n, const std::function<bool(size_t)>& pred) {
  std::vector<Run> runs;
  size_t first = n;
  for (size_t i = 0; i < n; ++i)
    if (!pred(i)) {
      first = i;
      break;
    }
  if (first == n) return {Run{0, n}};
  Run current;
  bool open = false;
  for (size_t k = 1; k <= n; ++k) {
    const size_t i = (first + k) % n;
    if (pred(i)) {
      if (!open) current = Run{i, 0}, open = true;
      ++current.count;
    } else if (open) {
      runs.push_back(current);
      open = false;
    }
  }
  if (open) runs.push_back(current);
  return runs;
}

float InnerHalf(const TrackLayout& layout, const Station& st) {
  return st.width * 0.5f + layout.data().kerbs.width + layout.data().margins.width;
}

// A box across the road at s, `depth` long along it.
TriggerBox AcrossRoad(const TrackLayout& layout, float s, float depth) {
  const Station st = layout.At(s);
  TriggerBox box;
  box.s = st.s;
  box.rotation = Quat::LookRotation(st.forward, st.up);
  box.center = st.center + st.up * (kTriggerHeight * 0.5f - 0.5f);
  box.size = Vector3(2.0f * InnerHalf(layout, st), kTriggerHeight, depth);
  return box;
}

// A box covering the road surface from arc length a to b (b after a, less
// than a lap), aligned with the chord between the two ends.
TriggerBox AlongRoad(const TrackLayout& layout, float a, float b) {
  const Station sa = layout.At(a), sb = layout.At(b);
  Vector3 axis = sb.center - sa.center;
  axis.y = 0.0f;
  const float chord = Vec3::Magnitude(axis);
  axis = chord > 1e-3f ? axis / chord : Vec3::Normalized(Vector3(sa.forward.x, 0.0f, sa.forward.z));
  const Vector3 across = Vec3::Cross(Vec3::up, axis);
  Vector3 lo(1e30f), hi(-1e30f);  // (across, height, along) ranges of the road's edges
  const float span = b - a;
  const int steps = std::max(2, static_cast<int>(span / 2.0f));
  for (int k = 0; k <= steps; ++k) {
    const Station st = layout.At(a + span * static_cast<float>(k) / static_cast<float>(steps));
    const float half = InnerHalf(layout, st);
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 d = st.center + st.right * (side * half) - sa.center;
      const Vector3 local(Vec3::Dot(d, across), d.y, Vec3::Dot(d, axis));
      lo = glm::min(lo, local);
      hi = glm::max(hi, local);
    }
  }
  TriggerBox box;
  box.s = sa.s;
  box.rotation = Quat::LookRotation(axis, Vec3::up);
  const Vector3 mid = (lo + hi) * 0.5f;
  box.center =
      sa.center + across * mid.x + axis * mid.z + Vec3::up * (mid.y + kTriggerHeight * 0.5f - 0.5f);
  box.size = Vector3(hi.x - lo.x, (hi.y - lo.y) + kTriggerHeight, std::max(hi.z - lo.z, 1.0f));
  return box;
}

MarkerPose OnRoad(const TrackLayout& layout, float s, float lateral, float height) {
  const Station st = layout.At(s);
  MarkerPose pose;
  pose.s = st.s;
  pose.position = st.center + st.right * lateral + st.up * height;
  pose.rotation = Quat::LookRotation(st.forward, st.up);
  return pose;
}

float CyclicGap(float a, float b, float length) {
  const float d = std::fabs(a - b);
  return std::min(d, length - d);
}

void PlaceCheckpoints(const TrackLayout& layout, const std::vector<float>& profile,
                      TrackMarkers& m) {
  const MarkerSettings& ms = layout.data().markers;
  const float length = layout.length();
  std::vector<float> at;
  if (ms.timeCheckpoints) {
    for (float f : *ms.timeCheckpoints) at.push_back(f * length);
  } else {
    const int n = std::clamp(static_cast<int>(std::lround(length / 450.0f)), 2, 6);
    for (int k = 1; k <= n; ++k)
      at.push_back(length * (static_cast<float>(k) - 0.5f) / static_cast<float>(n));
  }
  for (size_t k = 0; k < at.size(); ++k) {
    TimeCheckpointMarker c;
    c.box = AcrossRoad(layout, at[k], 4.0f);
    const float next = at[(k + 1) % at.size()] + (k + 1 == at.size() ? length : 0.0f);
    c.timeToAdd = std::ceil(TimeBetween(layout, profile, at[k], next) * ms.checkpointSlack + 2.0f);
    m.timeCheckpoints.push_back(c);
  }
  if (!at.empty()) {
    // From a standing start at the back of the grid to the first checkpoint.
    const float gridBack = m.grid.empty() ? 0.0f : length - m.grid.back().s;
    const float run = TimeBetween(layout, profile, -gridBack, at.front());
    m.initialCheckpointTime = std::ceil((run + 4.0f) * ms.checkpointSlack + 2.0f);
  }
}

void PlaceSpeedTraps(const TrackLayout& layout, const std::vector<float>& profile,
                     TrackMarkers& m) {
  const MarkerSettings& ms = layout.data().markers;
  const float length = layout.length();
  if (ms.speedTraps) {
    for (float f : *ms.speedTraps) m.speedTraps.push_back(AcrossRoad(layout, f * length, 4.0f));
    return;
  }
  // The ends of the fastest stretches, where the braking begins.
  const size_t n = profile.size();
  std::vector<size_t> peaks;
  for (size_t i = 0; i < n; ++i) {
    const float prev = profile[(i + n - 1) % n], next = profile[(i + 1) % n];
    if (profile[i] >= prev && profile[i] > next + 1e-4f) peaks.push_back(i);
  }
  std::stable_sort(peaks.begin(), peaks.end(),
                   [&](size_t a, size_t b) { return profile[a] > profile[b]; });
  std::vector<float> chosen;
  for (size_t i : peaks) {
    const float s = layout.stations()[i].s - 15.0f;
    bool apart = CyclicGap(s, 0.0f, length) > 40.0f;
    for (float c : chosen) apart = apart && CyclicGap(s, c, length) >= length * 0.25f;
    if (apart) chosen.push_back(s);
    if (chosen.size() == 2) break;
  }
  if (chosen.empty()) chosen.push_back(length * 0.5f);
  std::sort(chosen.begin(), chosen.end(),
            [&](float a, float b) { return layout.spline().Wrap(a) < layout.spline().Wrap(b); });
  for (float s : chosen) m.speedTraps.push_back(AcrossRoad(layout, s, 4.0f));
}

// Braking stretches: the profile falls from one station to the next. A
// short pause on the way down (the curvature easing for a few metres) does
// not end one: falling runs at most kBrakingPause m apart, with the profile
// between them never more than 1 m/s above where the earlier one ended, are
// one stretch. Without that a long braking from 200 km/h into a 130 km/h
// corner came apart into small drops, none worth a zone.
std::vector<Run> BrakingStretches(const std::vector<float>& profile, float ds) {
  const size_t n = profile.size();
  std::vector<Run> runs =
      CyclicRuns(n, [&](size_t i) { return profile[(i + 1) % n] < profile[i] - 1e-4f; });
  const size_t maxPause = static_cast<size_t>(kBrakingPause / ds);
  // Merges `b` into `a` when only a short, flat pause lies between them.
  auto joins = [&](const Run& a, const Run& b) {
    const size_t end = (a.start + a.count) % n;
    const size_t pause = (b.start + n - end) % n;
    if (pause > maxPause || a.count + pause + b.count >= n) return false;
    for (size_t k = 0; k <= pause; ++k)
      if (profile[(end + k) % n] > profile[end] + 1.0f) return false;
    return true;
  };
  std::vector<Run> merged;
  for (const Run& r : runs) {
    if (!merged.empty() && joins(merged.back(), r)) {
      Run& a = merged.back();
      a.count = (r.start + r.count + n - a.start) % n;
    } else {
      merged.push_back(r);
    }
  }
  // Round the loop: the last stretch may run on into the first.
  if (merged.size() > 1 && joins(merged.back(), merged.front())) {
    Run& a = merged.back();
    a.count = (merged.front().start + merged.front().count + n - a.start) % n;
    merged.erase(merged.begin());
  }
  return merged;
}

void PlaceBrakeZones(const TrackLayout& layout, const std::vector<float>& profile,
                     TrackMarkers& m) {
  const auto& st = layout.stations();
  const size_t n = st.size();
  const float ds = layout.stationSpacing();
  const float length = layout.length();
  auto inZone = [&](float s, const BrakeZoneMarker& z) {
    return std::fmod(s - z.startS + length, length) <=
           std::fmod(z.endS - z.startS + length, length);
  };
  for (const Run& run : BrakingStretches(profile, ds)) {
    const size_t entry = (run.start + run.count) % n;  // slowest point, the corner begins
    const float vEntry = profile[entry];
    const float vStart = profile[run.start];
    if (vEntry * 3.6f >= kBrakeZoneBelowKmh || vStart - vEntry < 4.0f) continue;
    // A corner already inside the zone of the one before it is part of it.
    if (!m.brakeZones.empty() && inZone(st[entry].s, m.brakeZones.back())) continue;
    // Hold the zone on through the corner until the speed rises 5% above
    // the slowest met so far: a tighter part further on stays in the zone
    // (which takes the slowest speed for its target) rather than leaving
    // the driver on the gas between two zones.
    size_t hold = 0;
    float slowest = vEntry;
    float tightest = std::fabs(st[entry].curvature);
    while (hold < static_cast<size_t>(kBrakeZoneHoldMax / ds)) {
      const float next = profile[(entry + hold + 1) % n];
      if (next >= slowest * 1.05f) break;
      slowest = std::min(slowest, next);
      ++hold;
      tightest = std::max(tightest, std::fabs(st[(entry + hold) % n].curvature));
    }
    BrakeZoneMarker zone;
    float span = static_cast<float>(run.count + hold) * ds;
    span = std::clamp(span, 20.0f, 150.0f + kBrakeZoneHoldMax);
    zone.startS = layout.spline().Wrap(st[entry].s + static_cast<float>(hold) * ds - span);
    zone.endS = layout.spline().Wrap(zone.startS + span);
    zone.box = AlongRoad(layout, zone.startS, zone.startS + span);
    zone.targetSpeed = std::floor(slowest * 3.6f * 0.95f);
    zone.cornerRadius = tightest > 1e-5f ? 1.0f / tightest : 1e5f;
    m.brakeZones.push_back(zone);
  }
  std::sort(m.brakeZones.begin(), m.brakeZones.end(),
            [](const BrakeZoneMarker& a, const BrakeZoneMarker& b) { return a.startS < b.startS; });
}

void PlaceNitroTriggers(const TrackLayout& layout, TrackMarkers& m) {
  const auto& st = layout.stations();
  const float ds = layout.stationSpacing();
  const auto runs =
      CyclicRuns(st.size(), [&](size_t i) { return std::fabs(st[i].curvature) < 1.0f / 400.0f; });
  for (const Run& run : runs) {
    if (static_cast<float>(run.count) * ds < kNitroStraight) continue;
    m.nitroTriggers.push_back(AcrossRoad(layout, st[run.start].s + 15.0f, 4.0f));
  }
  std::sort(m.nitroTriggers.begin(), m.nitroTriggers.end(),
            [](const TriggerBox& a, const TriggerBox& b) { return a.s < b.s; });
}

}  // namespace

TrackMarkers PlaceMarkers(const TrackLayout& layout) {
  TrackMarkers m;
  const MarkerSettings& ms = layout.data().markers;
  const float length = layout.length();

  const int nodes = std::max(2, static_cast<int>(std::lround(length / ms.nodeSpacing)));
  m.nodeSpacing = length / static_cast<float>(nodes);
  for (int k = 0; k < nodes; ++k)
    m.pathNodes.push_back(
        OnRoad(layout, m.nodeSpacing * (static_cast<float>(k) + 0.5f), 0.0f, 0.0f));

  for (int i = 0; i < ms.gridSlots; ++i) {
    const int row = i / 2, column = i % 2;
    const float behind =
        ms.gridFirstRow + ms.gridRowSpacing * (static_cast<float>(row) + 0.5f * column);
    const Station st = layout.At(-behind);
    const float lateral = (column == 0 ? -0.25f : 0.25f) * st.width;
    m.grid.push_back(OnRoad(layout, -behind, lateral, kSpawnHeight));
  }
  m.timeTrialStart = OnRoad(layout, -ms.timeTrialStartDistance, 0.0f, kSpawnHeight);
  m.finishLine = AcrossRoad(layout, 0.0f, 4.0f);

  const std::vector<float> profile = ComputeSpeedProfile(layout);
  PlaceCheckpoints(layout, profile, m);
  PlaceSpeedTraps(layout, profile, m);
  PlaceBrakeZones(layout, profile, m);
  PlaceNitroTriggers(layout, m);
  return m;
}

}  // namespace content
