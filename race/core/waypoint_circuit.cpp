/*
 * Turns a list of nodes into a closed, smoothed loop that can be sampled by distance travelled.
 * Caching takes a snapshot of the node positions, their running distances, the curve sums of each
 * segment and a table that speeds up searching. A look-up makes sure the cache exists, wraps the
 * distance into one lap, finds the first point not before it and evaluates the segment ending
 * there. Evaluation leaves its indices, points and fraction in members, so each look-up overwrites
 * those of the one before.
 */
#include "race/core/waypoint_circuit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"

using engine::Vector3;

namespace {
// Depth first, each parent ahead of its own children; `t` itself is not added.
void CollectDescendants(engine::Transform* t, std::vector<engine::Ref<engine::Transform>>& out) {
  for (engine::Transform* child : t->children()) {
    out.emplace_back(child);
    CollectDescendants(child, out);
  }
}
}  // namespace

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                   float t) {
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t * t);
}

// With fewer than two items listed, caching waits for the first look-up.
void WaypointCircuit::Awake() {
  if (waypointList.items.size() > 1) CachePositionsAndDistances();
}

void WaypointCircuit::CachePositionsAndDistances() {
  // Set before any early return, so a route that fails is not rebuilt on every look-up.
  triedCache_ = true;
  if (waypointList.items.empty()) CollectDescendants(transform(), waypointList.items);
  std::vector<Vector3> nodes;
  for (const auto& node : waypointList.items)
    if (engine::Transform* t = node.Get()) nodes.push_back(t->position());
  const int n = static_cast<int>(nodes.size());
  numPoints = n;
  if (n < 2) return;
  // One entry more than there are nodes: the last repeats the first node and holds the full lap
  // length. A square of side 10 gives distances 0, 10, 20, 30, 40.
  points.assign(n + 1, Vector3(0.0f));
  distances.assign(n + 1, 0.0f);
  float accumulated = 0.0f;
  for (int k = 0; k <= n; ++k) {
    const Vector3& a = nodes[k % n];
    const Vector3& b = nodes[(k + 1) % n];
    points[k] = a;
    distances[k] = accumulated;
    // Straight-line lengths, so distances along the route only approximate the length of the
    // curve.
    accumulated += engine::Vec3::Distance(a, b);
  }
  Length = distances[n];
  segments_.resize(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const Vector3& p0 = points[(k - 1 + n) % n];
    const Vector3& p1 = points[k];
    const Vector3& p2 = points[(k + 1) % n];
    const Vector3& p3 = points[(k + 2) % n];
    segments_[k] = Segment{2.0f * p1, -p0 + p2, 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3,
                           -p0 + 3.0f * p1 - 3.0f * p2 + p3};
  }
  // Nodes all in one place give length 0, which could not be divided by when wrapping.
  cached_ = Length > 0.0f;
  // Nondecreasing unless a node sat at a non-finite position.
  sortedDistances_ = std::is_sorted(distances.begin(), distances.end());
  spanStart_.clear();
  spanFirst_.clear();
  spanScale_ = 0.0f;
  const bool finite =
      std::all_of(distances.begin(), distances.end(), [](float d) { return std::isfinite(d); });
  // Cuts the lap into n equal spans and stores the first point not before each span's start. With
  // distances 0, 5, 30 and length 60, the spans start at 0, 20, 40 and their first points are 0,
  // 2, 3.
  if (cached_ && sortedDistances_ && finite) {
    spanStart_.resize(static_cast<size_t>(n));
    spanFirst_.resize(static_cast<size_t>(n));
    for (int b = 0; b < n; ++b) {
      const float start = Length * static_cast<float>(b) / static_cast<float>(n);
      spanStart_[static_cast<size_t>(b)] = start;
      spanFirst_[static_cast<size_t>(b)] = static_cast<int>(
          std::lower_bound(distances.begin(), distances.begin() + n, start) - distances.begin());
    }
    spanScale_ = static_cast<float>(n) / Length;
  }
}

// Returns 0 to n, where n means the closing segment back to the first node. Expects a wrapped
// distance.
int WaypointCircuit::FirstPointFrom(float dist) const {
  const int n = numPoints;
  if (!spanFirst_.empty()) {
    // A span that starts at or before `dist` (rounding may pick the next).
    int b = std::clamp(static_cast<int>(dist * spanScale_), 0, n - 1);
    while (b > 0 && spanStart_[static_cast<size_t>(b)] > dist) --b;
    // A span starting after `dist` could already have skipped the right point, hence the step back
    // above; from here the scan only moves forward.
    int point = spanFirst_[static_cast<size_t>(b)];
    while (point < n && distances[static_cast<size_t>(point)] < dist) ++point;
    return point;
  }
  if (sortedDistances_ && distances.size() >= static_cast<size_t>(n))
    return static_cast<int>(std::lower_bound(distances.begin(), distances.begin() + n, dist) -
                            distances.begin());
  int point = 0;
  while (point < n && distances[static_cast<size_t>(point)] < dist) ++point;
  return point;
}

bool WaypointCircuit::EnsureCached() {
  if (cached_) return true;
  if (!triedCache_) CachePositionsAndDistances();
  if (cached_) return true;
  if (!warned_) {
    warned_ = true;
    engine::Log::Warning("The route '" + gameObject()->name() +
                         "' needs at least two nodes apart; it cannot be followed.");
  }
  return false;
}

Vector3 WaypointCircuit::GetRoutePosition(float dist) {
  if (!EnsureCached()) {
    for (const auto& node : waypointList.items)
      if (engine::Transform* t = node.Get()) return t->position();
    return transform()->position();
  }
  dist = Wrap(dist);
  // The first point not before `dist` (several look-ups per racer a frame).
  return At(dist, FirstPointFrom(dist));
}

float WaypointCircuit::Wrap(float dist) const {
  // Needs a length above 0. On a lap of 40, -5 becomes 35 and 45 becomes 5.
  dist = dist - Length * std::floor(dist / Length);   // floored remainder
  if (!(dist >= 0.0f && dist < Length)) dist = 0.0f;  // rounding at the very end, or NaN
  return dist;
}

Vector3 WaypointCircuit::At(float dist, int point) {
  const int n = numPoints;
  // The neighbours of `point` (0..n) around the loop, without divisions.
  p1n = point == 0 ? n - 1 : point - 1;
  // Kept unwrapped until the fraction is taken, because distances[n] is the lap length while
  // distances[0] is 0. On the square, 35 gives point 4 and (35 - 30) / (40 - 30) = 0.5; only then
  // does the index become 0.
  p2n = point;
  i = engine::Mathf::InverseLerp(distances[p1n], distances[p2n], dist);
  p0n = point - 2 < 0 ? point - 2 + n : point - 2;
  p3n = point + 1 >= n ? point + 1 - n : point + 1;
  p2n = point == n ? 0 : point;
  P0 = points[p0n];
  P1 = points[p1n];
  P2 = points[p2n];
  P3 = points[p3n];
  // CatmullRom(P0, P1, P2, P3, i) from the segment's cached sums.
  const Segment& s = segments_[p1n];
  const float t = i;
  return 0.5f * (s.c0 + s.c1 * t + s.c2 * t * t + s.c3 * t * t * t);
}

RoutePoint WaypointCircuit::GetRoutePoint(float dist) {
  RoutePoint rp;
  // Without a cache both positions are the same fallback, so the direction keeps its initial
  // value.
  if (!EnsureCached()) {
    rp.position = GetRoutePosition(dist);
    const Vector3 ahead = GetRoutePosition(dist + 0.1f);
    const Vector3 d = engine::Vec3::Normalized(ahead - rp.position);
    if (engine::Vec3::SqrMagnitude(d) > 0.0f) rp.direction = d;
    return rp;
  }
  const float here = Wrap(dist);
  const int point = FirstPointFrom(here);
  rp.position = At(here, point);
  // The point 0.1 on mostly lies before the same node: with the spans' sorted,
  // finite distances that node is still the first not before it.
  const float on = Wrap(dist + 0.1f);
  // `on` falls below `here` when the step crosses the lap line, and the node must then be looked
  // up again.
  const bool sameNode =
      !spanFirst_.empty() && on >= here && on <= distances[static_cast<size_t>(point)];
  const Vector3 ahead = At(on, sameNode ? point : FirstPointFrom(on));
  const Vector3 d = engine::Vec3::Normalized(ahead - rp.position);
  if (engine::Vec3::SqrMagnitude(d) > 0.0f) rp.direction = d;
  return rp;
}

Vector3 WaypointCircuit::GetRouteDirection(float dist) { return GetRoutePoint(dist).direction; }

// Takes direct children only, in plain text order, so "10" sorts before "2". Only the list
// changes; cached points stay until the next caching.
void WaypointCircuit::AddWaypointsFromChildren() {
  std::vector<engine::Transform*> children(transform()->children().begin(),
                                           transform()->children().end());
  std::stable_sort(children.begin(), children.end(),
                   [](engine::Transform* a, engine::Transform* b) {
                     return a->gameObject()->name() < b->gameObject()->name();
                   });
  waypointList.items.clear();
  for (engine::Transform* child : children) waypointList.items.emplace_back(child);
}
