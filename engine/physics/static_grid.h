#pragma once
// A flat grid over the triangles of the world's static mesh sections
// (private to the physics module). Square cells on x-z, a few metres
// across, each listing the triangles whose box reaches into it, grouped by
// section. A near-vertical wheel ray reads the one to four cells under its
// footprint; a world ray walks the cells along its path, nearest first,
// and stops once its nearest hit lies before the next cell. Triangles are
// kept in their section's own space and tested as Bullet's mesh ray test
// tests them (world rays) or with the wheels' own ray test (wheel rays),
// so a world ray's hits are Bullet's.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/triangle_rays.h"

namespace engine::physics_detail {

struct ObjectInfo;

class StaticGrid {
 public:
  static constexpr float kCellSize = 2.0f;  // m

  struct Source {
    const btCollisionObject* object;
    const ObjectInfo* info;
    uint32_t pose;   // in poses()
    uint32_t first;  // its first triangle in the grid
    uint32_t count;
    // Its layers, read when the grid was built (a layer change builds it
    // again), kept here so a query need not reach the section.
    uint32_t layers;
    bool staticDefault;
    bool live;  // false once its object moved (it is then ray-tested on its own)
  };
  struct Pose {
    btTransform toLocal;  // world to the section's own space
    btMatrix3x3 basis;    // the section's rotation, for normals
  };
  struct Triangle {
    btVector3 a, b, c;  // in the section's own space
  };
  // Entries [first, first + count) of one cell belong to `source`.
  struct Run {
    uint32_t source, first, count;
  };

  void Clear();
  // A section's triangles (`vertices` xyz, three `indices` a triangle, in
  // the section's own space, as given to its Bullet shape); then Build.
  void Add(const btCollisionObject* object, const ObjectInfo* info,
           const std::vector<float>& vertices, const std::vector<int>& indices);
  void Build(float cellSize = kCellSize);
  // Whether the grid holds exactly these objects, all where they were
  // built.
  bool Holds(const std::vector<const btCollisionObject*>& objects) const;
  // The object was placed again. When it moved, its triangles are passed
  // over from now on (Left); Same when it is where the grid has it; NotIn
  // when the grid does not hold it (or no longer).
  enum class Place { NotIn, Same, Left };
  Place Moved(const btCollisionObject* object);
  // Whether the grid holds the object where it was built.
  bool Live(const btCollisionObject* object) const {
    auto it = sourceOf_.find(object);
    return it != sourceOf_.end() && sources_[it->second].live;
  }
  bool empty() const { return sources_.empty(); }

  // The runs of every cell that the x-z box lo..hi reaches, in cell order;
  // `visit(run, several)` learns whether the box reaches more than one cell
  // (a triangle may then come up twice).
  template <class Visit>
  void ForEachRun(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
    if (cellsX_ == 0) return;
    int x0, x1, z0, z1;
    if (!CellRange(lo, hi, x0, x1, z0, z1)) return;
    const bool several = x1 > x0 || z1 > z0;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const size_t cell =
            static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x);
        // A cell's entries are in triangle order, so one section's lie
        // together: each such stretch is one run.
        const uint32_t end = cells_[cell + 1].firstEntry;
        for (uint32_t e = cells_[cell].firstEntry; e < end;) {
          Run run{owner_[entries_[e]], e, 1};
          while (e + run.count < end && owner_[entries_[e + run.count]] == run.source) ++run.count;
          e += run.count;
          visit(run, several);
        }
      }
  }

  // Every triangle of a live section on a layer in `mask` that the ray
  // crosses, for sections the callback's needsCollision takes, reported to
  // it as Bullet's mesh ray test reports them (world normal, part 0, the
  // triangle's index in its section) while they are nearer than its
  // closest hit.
  void Cast(const btVector3& from, const btVector3& to, uint32_t mask,
            btCollisionWorld::RayResultCallback& callback);

  // Starts a query: every triangle counts as not yet tested.
  uint32_t NewQuery() {
    if (++stamp_ == 0) {
      std::fill(tested_.begin(), tested_.end(), 0u);
      std::fill(sourceStamp_.begin(), sourceStamp_.end(), 0u);
      std::fill(poseStamp_.begin(), poseStamp_.end(), 0u);
      stamp_ = 1;
    }
    return stamp_;
  }
  // True the first time in this query (a triangle in several cells).
  bool FirstVisit(uint32_t triangle) {
    if (tested_[triangle] == stamp_) return false;
    tested_[triangle] = stamp_;
    return true;
  }

  const Source& source(uint32_t i) const { return sources_[i]; }
  const Pose& pose(uint32_t i) const { return poses_[i]; }
  Triangle triangle(uint32_t i) const {
    const float* v = corners_.data() + 9 * static_cast<size_t>(i);
    return {btVector3(v[0], v[1], v[2]), btVector3(v[3], v[4], v[5]), btVector3(v[6], v[7], v[8])};
  }
  // Its index in its section.
  int triangleIndex(uint32_t i) const { return static_cast<int>(i - sources_[owner_[i]].first); }
  uint32_t entry(uint32_t i) const { return entries_[i]; }
  size_t triangleCount() const { return owner_.size(); }
  size_t entryCount() const { return entries_.size(); }
  size_t cellCount() const { return cells_.empty() ? 0 : cells_.size() - 1; }

 private:
  bool CellRange(const btVector3& lo, const btVector3& hi, int& x0, int& x1, int& z0,
                 int& z1) const;
  struct LocalRay;
  // Whether the ray may meet the box of `triangle`.
  bool SegmentMeetsBox(const LocalRay& ray, uint32_t triangle) const;
  void VisitCell(size_t cell, const btVector3& from, const btVector3& to, uint32_t mask,
                 btCollisionWorld::RayResultCallback& callback);

  std::vector<Source> sources_;
  std::unordered_map<const btCollisionObject*, uint32_t> sourceOf_;
  std::vector<Pose> poses_;
  std::vector<btTransform> poseWorld_;  // as built, to share poses
  std::vector<uint32_t> owner_;         // each triangle's source
  // Each triangle's corners (nine floats), read by every query: a copy
  // kept with the grid costs 36 bytes a triangle, far less than its cells.
  std::vector<float> corners_;
  // Each triangle's box in its section's space (centre and half extents),
  // grown well past Bullet's edge tolerance and rounding: a world ray whose
  // segment misses it cannot hit the triangle.
  struct Bounds {
    btVector3 centre, half;
  };
  std::vector<Bounds> bounds_;
  std::vector<uint32_t> entries_;  // triangles, cell by cell, in triangle order
  struct Cell {
    uint32_t firstEntry;  // its entries: [firstEntry, the next cell's firstEntry)
    uint32_t layers;      // of its sections
    float lo, hi;         // its triangles' lowest and highest point over it
  };
  std::vector<Cell> cells_;  // row by row in z, one more at the end
  float originX_ = 0.0f, originZ_ = 0.0f, cell_ = kCellSize, invCell_ = 1.0f / kCellSize;
  int cellsX_ = 0, cellsZ_ = 0;
  uint32_t layers_ = 0;  // of every section
  // Per query: triangles tested, sections and poses looked at.
  uint32_t stamp_ = 0;
  std::vector<uint32_t> tested_;
  std::vector<uint32_t> sourceStamp_;
  std::vector<uint8_t> sourcePasses_;
  std::vector<uint32_t> poseStamp_;
  // The ray in each pose's space: its ends, and its centre and half-vector
  // for the box test.
  struct LocalRay {
    btVector3 from, to, mid, half, absHalf;
  };
  std::vector<LocalRay> poseRay_;
};

}  // namespace engine::physics_detail
