#pragma once
// A closed centripetal Catmull-Rom curve through control points, walked by
// arc length. Centripetal parametrisation keeps the curve free of loops and
// cusps when control points are unevenly spaced. Distances in metres; every
// distance argument is wrapped into [0, length()).
#include <vector>

#include "engine/math/vector.h"

namespace content {

class ClosedSpline {
 public:
  ClosedSpline() = default;
  // At least 3 distinct points; the curve runs from the last back to the first.
  explicit ClosedSpline(std::vector<engine::Vector3> points);

  float length() const { return length_; }
  size_t pointCount() const { return points_.size(); }
  const std::vector<engine::Vector3>& points() const { return points_; }

  engine::Vector3 Position(float s) const;
  // Unit direction of travel at s.
  engine::Vector3 Tangent(float s) const;
  // Segment (from control point `segment` to the next) and its local
  // parameter 0..1 at distance s.
  void Locate(float s, int& segment, float& t) const;
  // Arc length at control point i.
  float DistanceAt(int i) const;
  float Wrap(float s) const;

 private:
  engine::Vector3 Evaluate(int segment, float t) const;

  static constexpr int kSamplesPerSegment = 48;
  std::vector<engine::Vector3> points_;
  std::vector<float>
      table_;  // arc length at each sample, kSamplesPerSegment per segment, plus the end
  float length_ = 0.0f;
};

}  // namespace content
