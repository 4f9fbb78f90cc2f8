#pragma once
// The route: the path container's nodes in driving order, closed into a loop
// (last node back to the first) and smoothed by a uniform Catmull-Rom curve
// through the nodes. Distances are in scene units along the straight edges
// between nodes.
//
// The route is cached when the component is created (Awake), or on first use
// if it was not ready then; moving nodes afterwards does not change it. A
// route of fewer than two nodes is not cached: its queries log once and
// return the first node's position (or the container's).
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

struct RoutePoint {
  engine::Vector3 position{0.0f};
  engine::Vector3 direction{0.0f, 0.0f, 1.0f};  // unit
};

struct WaypointList {
  std::vector<engine::Ref<engine::Transform>> items;
};

class WaypointCircuit final : public engine::Behaviour {
  ENGINE_COMPONENT(WaypointCircuit)
 public:
  // The nodes, in driving order. Left empty, the container's descendants in
  // hierarchy order are taken when the route is cached.
  WaypointList waypointList;
  // Cumulative distance at each point; numPoints + 1 entries once cached.
  std::vector<float> distances;
  int numPoints = 0;
  // Node positions; the last entry repeats the first.
  std::vector<engine::Vector3> points;
  // Length of the closed route; 0 until cached.
  float Length = 0.0f;

  // Working values of the last interpolation.
  int p0n = 0, p1n = 0, p2n = 0, p3n = 0;
  float i = 0.0f;
  engine::Vector3 P0{0.0f}, P1{0.0f}, P2{0.0f}, P3{0.0f};

  // Editor drawing; kept as scene data.
  bool showPath = true;
  float pathSmoothness = 100.0f;
  engine::Vector4 pathColor{1.0f, 0.92f, 0.016f, 1.0f};

  void Awake() override;

  // Position and direction at `dist`: the direction is toward the point
  // 0.1 further on (unit; +Z where the two coincide).
  RoutePoint GetRoutePoint(float dist);
  // The point at route distance `dist`, wrapped into [0, Length).
  engine::Vector3 GetRoutePosition(float dist);
  // GetRoutePoint(dist).direction alone.
  engine::Vector3 GetRouteDirection(float dist);
  // Whether the route can be followed; caches it (or warns, once) on first use.
  bool Ready() { return EnsureCached(); }
  const std::vector<engine::Ref<engine::Transform>>& Waypoints() const {
    return waypointList.items;
  }
  // Builds points and distances from the nodes (more than one is needed).
  void CachePositionsAndDistances();
  bool cached() const { return cached_; }
  // Authoring: the nodes become the container's direct children sorted by
  // name (ordinal comparison).
  void AddWaypointsFromChildren();

 private:
  // The curve between points k and k + 1 as c0 + c1 t + c2 t² + c3 t³
  // (halved on evaluation), with the same sums CatmullRom forms, so a cached
  // segment gives bit for bit the same points.
  struct Segment {
    engine::Vector3 c0, c1, c2, c3;
  };
  bool EnsureCached();
  // The first point not before `dist` (0 <= dist < Length).
  int FirstPointFrom(float dist) const;
  // `dist` wrapped into [0, Length) (0 for rounding at the very end or NaN).
  float Wrap(float dist) const;
  // The curve at wrapped distance `dist`, which lies before `point`, the
  // first point not before it; keeps the working values.
  engine::Vector3 At(float dist, int point);
  std::vector<Segment> segments_;
  // The route cut into numPoints equal spans: span b starts at
  // spanStart_[b], and spanFirst_[b] is the first point not before that, so
  // a look-up walks on from there (distances sorted and finite only).
  std::vector<float> spanStart_;
  std::vector<int> spanFirst_;
  float spanScale_ = 0.0f;  // spans per unit of distance
  bool cached_ = false;
  bool sortedDistances_ = false;
  bool triedCache_ = false;
  bool warned_ = false;
};

// Uniform Catmull-Rom point at t (0..1) between p1 and p2.
engine::Vector3 CatmullRom(const engine::Vector3& p0, const engine::Vector3& p1,
                           const engine::Vector3& p2, const engine::Vector3& p3, float t);
