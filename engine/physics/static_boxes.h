#pragma once
// The world's static objects that are not mesh sections in the static grid
// (barriers, kerb boxes, trigger gates, moved sections), by their boxes, in
// a flat grid of square cells on x-z (private to the physics module).
// Contract:
//  - Cast(from, to, mask, closest, visit) calls `visit(object)` once for
//    every object on a layer in `mask` whose box (grown by kPad) the
//    segment from..to meets, cell by cell along the segment, nearest cell
//    first; `closest()` is the nearest hit fraction found so far, and the
//    walk stops once it lies before the next cell (a hit lies inside its
//    object's box, so nothing later can be nearer);
//  - Overlap(lo, hi, mask, visit) calls `visit(object)` once for every
//    object on a layer in `mask` whose box meets lo..hi;
//  - an object whose box spans more than kMaxSpan cells is kept in one
//    list tested by every query instead of in the cells.
// Boxes are taken when built: Build again after anything static moved.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::physics_detail {

class StaticBoxes {
 public:
  static constexpr float kMinCell = 8.0f;  // m
  static constexpr float kPad = 0.01f;     // m
  static constexpr size_t kMaxCells = size_t{1} << 16;
  static constexpr int kMaxSpan = 256;  // cells

  void Clear() {
    boxes_.clear();
    cells_.clear();
    entries_.clear();
    wide_.clear();
    cellsX_ = cellsZ_ = 0;
  }
  void Add(const btCollisionObject* object, const btVector3& lo, const btVector3& hi,
           uint32_t layers) {
    boxes_.push_back(
        {lo - btVector3(kPad, kPad, kPad), hi + btVector3(kPad, kPad, kPad), object, layers, 0});
  }
  void Build();
  size_t size() const { return boxes_.size(); }
  size_t cellCount() const { return cellsX_ * static_cast<size_t>(cellsZ_); }
  float cellSize() const { return cell_; }

  template <class Closest, class Visit>
  void Cast(const btVector3& from, const btVector3& to, uint32_t mask, Closest&& closest,
            Visit&& visit);
  template <class Visit>
  void Overlap(const btVector3& lo, const btVector3& hi, uint32_t mask, Visit&& visit);

 private:
  struct Box {
    btVector3 lo, hi;
    const btCollisionObject* object;
    uint32_t layers;
    uint32_t stamp;  // the last query that met it
  };
  struct Ray {
    btVector3 from, inverse;
    bool parallel[3];
  };
  // Whether the segment from + t (to - from), t in 0..1, meets the box.
  static bool SegmentMeets(const Ray& ray, const Box& box) {
    float t0 = 0.0f, t1 = 1.0f;
    for (int k = 0; k < 3; ++k) {
      if (ray.parallel[k]) {
        if (ray.from[k] < box.lo[k] || ray.from[k] > box.hi[k]) return false;
        continue;
      }
      float a = (box.lo[k] - ray.from[k]) * ray.inverse[k];
      float b = (box.hi[k] - ray.from[k]) * ray.inverse[k];
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      if (t0 > t1) return false;
    }
    return true;
  }
  static bool BoxesMeet(const Box& b, const btVector3& lo, const btVector3& hi) {
    return b.lo.x() <= hi.x() && lo.x() <= b.hi.x() && b.lo.y() <= hi.y() && lo.y() <= b.hi.y() &&
           b.lo.z() <= hi.z() && lo.z() <= b.hi.z();
  }
  uint32_t NewQuery() {
    if (++stamp_ == 0) {
      for (Box& b : boxes_) b.stamp = 0;
      stamp_ = 1;
    }
    return stamp_;
  }
  int CellX(float x) const {
    return std::clamp(static_cast<int>((x - originX_) * invCell_), 0, cellsX_ - 1);
  }
  int CellZ(float z) const {
    return std::clamp(static_cast<int>((z - originZ_) * invCell_), 0, cellsZ_ - 1);
  }

  std::vector<Box> boxes_;
  struct Cell {
    uint32_t first;   // its entries: [first, the next cell's first)
    uint32_t layers;  // of its boxes
  };
  std::vector<Cell> cells_;        // row by row in z, one more at the end
  std::vector<uint32_t> entries_;  // boxes, cell by cell
  std::vector<uint32_t> wide_;     // boxes spanning too many cells
  uint32_t wideLayers_ = 0;
  float originX_ = 0.0f, originZ_ = 0.0f, cell_ = kMinCell, invCell_ = 1.0f / kMinCell;
  int cellsX_ = 0, cellsZ_ = 0;
  uint32_t stamp_ = 0;
};

template <class Closest, class Visit>
void StaticBoxes::Cast(const btVector3& from, const btVector3& to, uint32_t mask, Closest&& closest,
                       Visit&& visit) {
  if (boxes_.empty()) return;
  const uint32_t stamp = NewQuery();
  Ray ray;
  ray.from = from;
  const btVector3 d = to - from;
  for (int k = 0; k < 3; ++k) {
    ray.parallel[k] = d[k] == 0.0f;
    ray.inverse[k] = ray.parallel[k] ? 0.0f : 1.0f / d[k];
  }
  auto test = [&](uint32_t i) {
    Box& b = boxes_[i];
    if (b.stamp == stamp || !(b.layers & mask)) return;
    b.stamp = stamp;
    if (SegmentMeets(ray, b)) visit(b.object);
  };
  if (wideLayers_ & mask)
    for (uint32_t i : wide_) test(i);
  if (cellsX_ == 0) return;
  // The part of the segment over the grid, then the cells along it (as the
  // static grid walks them).
  float t0 = 0.0f, t1 = 1.0f;
  auto clip = [&](float p, float dp, float lo, float hi) {
    if (dp == 0.0f) return p >= lo && p <= hi;
    float a = (lo - p) / dp, b = (hi - p) / dp;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
  };
  const float maxX = originX_ + static_cast<float>(cellsX_) * cell_;
  const float maxZ = originZ_ + static_cast<float>(cellsZ_) * cell_;
  if (!clip(from.x(), d.x(), originX_, maxX) || !clip(from.z(), d.z(), originZ_, maxZ)) return;
  int x = CellX(from.x() + d.x() * t0), z = CellZ(from.z() + d.z() * t0);
  const int stepX = d.x() > 0.0f ? 1 : d.x() < 0.0f ? -1 : 0;
  const int stepZ = d.z() > 0.0f ? 1 : d.z() < 0.0f ? -1 : 0;
  constexpr float kNever = 1e30f;
  float nextX = kNever, nextZ = kNever, deltaX = kNever, deltaZ = kNever;
  if (stepX != 0) {
    nextX = (originX_ + static_cast<float>(stepX > 0 ? x + 1 : x) * cell_ - from.x()) / d.x();
    deltaX = cell_ / std::abs(d.x());
  }
  if (stepZ != 0) {
    nextZ = (originZ_ + static_cast<float>(stepZ > 0 ? z + 1 : z) * cell_ - from.z()) / d.z();
    deltaZ = cell_ / std::abs(d.z());
  }
  const float across = std::sqrt(d.x() * d.x() + d.z() * d.z());
  const float margin = across > 0.0f ? kPad / across : 0.0f;
  for (;;) {
    const size_t cell =
        static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x);
    if (cells_[cell].layers & mask)
      for (uint32_t e = cells_[cell].first; e < cells_[cell + 1].first; ++e) test(entries_[e]);
    const float leave = std::min(std::min(nextX, nextZ), t1);
    if (leave >= t1 || closest() < leave - margin) return;
    if (nextX < nextZ) {
      x += stepX;
      nextX += deltaX;
      if (x < 0 || x >= cellsX_) return;
    } else {
      z += stepZ;
      nextZ += deltaZ;
      if (z < 0 || z >= cellsZ_) return;
    }
  }
}

template <class Visit>
void StaticBoxes::Overlap(const btVector3& lo, const btVector3& hi, uint32_t mask, Visit&& visit) {
  if (boxes_.empty()) return;
  const uint32_t stamp = NewQuery();
  auto test = [&](uint32_t i) {
    Box& b = boxes_[i];
    if (b.stamp == stamp || !(b.layers & mask)) return;
    b.stamp = stamp;
    if (BoxesMeet(b, lo, hi)) visit(b.object);
  };
  if (wideLayers_ & mask)
    for (uint32_t i : wide_) test(i);
  if (cellsX_ == 0) return;
  const float maxX = originX_ + static_cast<float>(cellsX_) * cell_;
  const float maxZ = originZ_ + static_cast<float>(cellsZ_) * cell_;
  if (!(hi.x() >= originX_ && lo.x() <= maxX && hi.z() >= originZ_ && lo.z() <= maxZ)) return;
  const int x0 = CellX(lo.x()), x1 = CellX(hi.x()), z0 = CellZ(lo.z()), z1 = CellZ(hi.z());
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const size_t cell =
          static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x);
      if (!(cells_[cell].layers & mask)) continue;
      for (uint32_t e = cells_[cell].first; e < cells_[cell + 1].first; ++e) test(entries_[e]);
    }
}

}  // namespace engine::physics_detail
