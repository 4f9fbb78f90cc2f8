/*
 * Turns a ring of control points into a curve that can be walked by distance. The constructor
 * samples every segment and stores the running chord length in a table; Locate inverts that table
 * into a segment and local parameter, which Position hands to Evaluate. Fewer than three points
 * leave the table empty and the length zero.
 */
#include "content/builder/track/closed_spline.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

using engine::Vector3;

// Knot step of the centripetal parametrisation (alpha = 0.5).
double Knot(const glm::dvec3& a, const glm::dvec3& b) {
  // The floor keeps coincident points from producing a zero interval, which Evaluate would divide
  // by.
  return std::max(std::sqrt(glm::length(b - a)), 1e-4);
}

}  // namespace

ClosedSpline::ClosedSpline(std::vector<Vector3> points) : points_(std::move(points)) {
  const int n = static_cast<int>(points_.size());
  if (n < 3) return;
  table_.assign(static_cast<size_t>(n) * kSamplesPerSegment + 1, 0.0f);
  double total = 0.0;
  Vector3 previous = Evaluate(0, 0.0f);
  for (int seg = 0; seg < n; ++seg) {
    for (int k = 0; k < kSamplesPerSegment; ++k) {
      const size_t index = static_cast<size_t>(seg) * kSamplesPerSegment + k;
      // Stored before the next chord is added, so each entry is the distance at its own sample:
      // segment 2 starts at index 96.
      table_[index] = static_cast<float>(total);
      const Vector3 next = Evaluate(seg, static_cast<float>(k + 1) / kSamplesPerSegment);
      total += glm::length(glm::dvec3(next) - glm::dvec3(previous));
      previous = next;
    }
  }
  table_.back() = static_cast<float>(total);
  length_ = static_cast<float>(total);
}

Vector3 ClosedSpline::Evaluate(int segment, float t) const {
  const int n = static_cast<int>(points_.size());
  const glm::dvec3 p0(points_[(segment - 1 + n) % n]);
  const glm::dvec3 p1(points_[segment % n]);
  const glm::dvec3 p2(points_[(segment + 1) % n]);
  const glm::dvec3 p3(points_[(segment + 2) % n]);
  const double t0 = 0.0;
  const double t1 = t0 + Knot(p0, p1);
  const double t2 = t1 + Knot(p1, p2);
  const double t3 = t2 + Knot(p2, p3);
  // At t = 0 the blends reduce to p1 and at t = 1 to p2, so neighbouring segments meet at their
  // shared control point.
  const double u = t1 + (t2 - t1) * static_cast<double>(t);
  // Barry and Goldman's pyramid of linear blends.
  const glm::dvec3 a1 = (t1 - u) / (t1 - t0) * p0 + (u - t0) / (t1 - t0) * p1;
  const glm::dvec3 a2 = (t2 - u) / (t2 - t1) * p1 + (u - t1) / (t2 - t1) * p2;
  const glm::dvec3 a3 = (t3 - u) / (t3 - t2) * p2 + (u - t2) / (t3 - t2) * p3;
  const glm::dvec3 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
  const glm::dvec3 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
  const glm::dvec3 c = (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
  return Vector3(c);
}

float ClosedSpline::Wrap(float s) const {
  if (length_ <= 0.0f) return 0.0f;
  float w = std::fmod(s, length_);
  if (w < 0.0f) w += length_;
  // A tiny negative remainder plus length_ can round up to length_ itself, which lies outside the
  // range.
  if (w >= length_) w = 0.0f;
  return w;
}

void ClosedSpline::Locate(float s, int& segment, float& t) const {
  segment = 0;
  t = 0.0f;
  if (table_.empty()) return;
  const float w = Wrap(s);
  // Last sample whose distance is <= w.
  auto it = std::upper_bound(table_.begin(), table_.end(), w);
  size_t index = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - table_.begin()) - 1));
  index = std::min(index, table_.size() - 2);
  const float a = table_[index];
  const float b = table_[index + 1];
  const float frac = b > a ? (w - a) / (b - a) : 0.0f;
  segment = static_cast<int>(index / kSamplesPerSegment);
  // Index 100 with frac 0.5 is segment 2, sample 4, so t = 4.5 / 48 = 0.094.
  t = (static_cast<float>(index % kSamplesPerSegment) + frac) / kSamplesPerSegment;
}

Vector3 ClosedSpline::Position(float s) const {
  if (table_.empty()) return points_.empty() ? Vector3(0.0f) : points_.front();
  int segment;
  float t;
  Locate(s, segment, t);
  return Evaluate(segment, t);
}

Vector3 ClosedSpline::Tangent(float s) const {
  // Central difference over half a metre; where the two positions coincide, the fallback is +Z.
  constexpr float h = 0.25f;
  const Vector3 d = Position(s + h) - Position(s - h);
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : Vector3(0.0f, 0.0f, 1.0f);
}

float ClosedSpline::DistanceAt(int i) const {
  if (table_.empty()) return 0.0f;
  const int n = static_cast<int>(points_.size());
  // The double modulo accepts negative indices: with 5 points, -1 becomes 4.
  return table_[static_cast<size_t>(((i % n) + n) % n) * kSamplesPerSegment];
}

}  // namespace content
