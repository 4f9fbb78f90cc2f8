/*
 * Tests the lap for places where the road overlaps itself in plan. Segments between neighbouring
 * stations are hashed into a square grid, so only pairs sharing a cell are measured. A pair passes
 * if its parts are close along the lap, far enough apart sideways, or stacked as a valid bridge;
 * the first pair that fails is returned and ends the search.
 */
#include "content/builder/track/road_crossing.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace content {
namespace {

using engine::Vector2;

// Closest points of segments p0-p1 and q0-q1 in the plane; returns the
// distance and the parameters along each.
float SegmentDistance(Vector2 p0, Vector2 p1, Vector2 q0, Vector2 q1, float& sp, float& sq) {
  const Vector2 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  const float c = glm::dot(d1, r), b = glm::dot(d1, d2);
  const float denom = a * e - b * b;
  // Parallel or zero-length segments make denom vanish, so s starts at 0 and t is solved from it.
  float s = denom > 1e-9f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
  float t = e > 1e-9f ? (b * s + f) / e : 0.0f;
  if (t < 0.0f) {
    t = 0.0f;
    // Clamping t moves the point on q, so s has to be solved again for that end or the distance
    // would come out too large.
    s = a > 1e-9f ? std::clamp(-c / a, 0.0f, 1.0f) : 0.0f;
  } else if (t > 1.0f) {
    t = 1.0f;
    s = a > 1e-9f ? std::clamp((b - c) / a, 0.0f, 1.0f) : 0.0f;
  }
  sp = s;
  sq = t;
  return glm::length((p0 + d1 * s) - (q0 + d2 * t));
}

// The world's z lands in the vector's y, which is why cellRange builds z cells from a.y and b.y.
Vector2 Plan(const engine::Vector3& v) { return Vector2(v.x, v.z); }

}  // namespace

std::optional<RoadCrossing> FindUnbridgedCrossing(const std::vector<Station>& stations,
                                                  const std::vector<float>& halfWidths,
                                                  float lapLength) {
  const size_t n = stations.size();
  if (n < 3 || halfWidths.size() != n) return std::nullopt;
  float maxHalf = 0.0f;
  for (float h : halfWidths) maxHalf = std::max(maxHalf, h);
  const float cell = std::max(16.0f, 2.0f * maxHalf);
  auto key = [](int x, int z) {
    // The unsigned cast keeps a negative z from spreading its sign bits over x in the upper half.
    return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z);
  };

  // Each segment (station i to i+1) goes into every cell its padded box touches.
  std::unordered_map<int64_t, std::vector<size_t>> grid;
  auto cellRange = [&](size_t i, int& x0, int& x1, int& z0, int& z1) {
    const Vector2 a = Plan(stations[i].center), b = Plan(stations[(i + 1) % n].center);
    // With this padding, two segments nearer than the sum of their half-widths share at least one
    // cell, so the grid cannot hide an overlap.
    const float pad = std::max(halfWidths[i], halfWidths[(i + 1) % n]);
    x0 = static_cast<int>(std::floor((std::min(a.x, b.x) - pad) / cell));
    x1 = static_cast<int>(std::floor((std::max(a.x, b.x) + pad) / cell));
    z0 = static_cast<int>(std::floor((std::min(a.y, b.y) - pad) / cell));
    z1 = static_cast<int>(std::floor((std::max(a.y, b.y) + pad) / cell));
  };
  for (size_t i = 0; i < n; ++i) {
    int x0, x1, z0, z1;
    cellRange(i, x0, x1, z0, z1);
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) grid[key(x, z)].push_back(i);
  }

  std::vector<size_t> seen(n, SIZE_MAX);
  for (size_t i = 0; i < n; ++i) {
    int x0, x1, z0, z1;
    cellRange(i, x0, x1, z0, z1);
    for (int x = x0; x <= x1; ++x) {
      for (int z = z0; z <= z1; ++z) {
        auto it = grid.find(key(x, z));
        if (it == grid.end()) continue;
        for (size_t j : it->second) {
          // Handles a pair once from its lower index; seen skips a j already met in another cell
          // of the same i.
          if (j <= i || seen[j] == i) continue;
          seen[j] = i;
          const float hi = halfWidths[i], hj = halfWidths[j];
          float along = std::fabs(stations[i].s - stations[j].s);
          // Takes the shorter way round: on a 1000 m lap, stations at 10 and 990 are 20 m apart,
          // not 980.
          along = std::min(along, lapLength - along);
          const float spacing = lapLength / static_cast<float>(n);
          if (along < 3.1416f * std::max(hi, hj) + 2.0f * spacing) continue;
          const Station& a0 = stations[i];
          const Station& a1 = stations[(i + 1) % n];
          const Station& b0 = stations[j];
          const Station& b1 = stations[(j + 1) % n];
          float sa, sb;
          const float d = SegmentDistance(Plan(a0.center), Plan(a1.center), Plan(b0.center),
                                          Plan(b1.center), sa, sb);
          if (d >= hi + hj) continue;
          // Heights are compared at the closest points, not at the stations, since either road may
          // be sloping.
          const float ya = a0.center.y + (a1.center.y - a0.center.y) * sa;
          const float yb = b0.center.y + (b1.center.y - b0.center.y) * sb;
          const float gap = std::fabs(ya - yb);
          const Station& upper = ya > yb ? a0 : b0;
          if (gap >= kBridgeClearance && upper.bridge) continue;
          return RoadCrossing{i, j, gap};
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace content
