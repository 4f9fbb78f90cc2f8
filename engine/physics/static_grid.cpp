#include "engine/physics/static_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// A triangle is listed in every cell its box reaches, the box grown so that
// rounding (its corners placed in the world, a hit point computed in the
// section's space) and Bullet's edge tolerance (a ten-thousandth of the
// triangle's size) never leave a hit in a cell that does not list it.
constexpr float kPad = 1e-3f;             // m
constexpr float kPadPerMetreOut = 4e-6f;  // of the distance from the origin
constexpr float kPadPerSize = 2e-4f;      // of the triangle's largest extent
// A world ray stops walking once its nearest hit lies this far before the
// next cell (well inside the pad).
constexpr float kStopMargin = 0.5f * kPad;
// Past this many cells they grow: the grid is sized to the track's area, so
// its cells (16 bytes each, and two or three 4-byte entries each, since the
// big terrain triangles reach into many) stay within some 3.5 MB. On the
// shipped tracks the cells come out 3.3 to 5.0 m across.
constexpr size_t kMaxCells = size_t{1} << 17;
// A triangle's own box for the world rays' box test, grown by this share of
// its largest extent beside the pads above: Bullet's edge tolerance lets a
// hit lie outside the triangle by at most three ten-thousandths of its size
// (barycentric coordinates down to -1e-4).
constexpr float kBoxPerSize = 1e-3f;

// A triangle's box (corners `v`) and the pad that covers rounding beside
// it: a fixed part, a part growing with the distance from the origin and
// `perSize` of its largest extent.
struct PaddedBox {
  btVector3 lo, hi;
  float pad;
};

PaddedBox PaddedBoxOf(const btVector3 v[3], float perSize) {
  PaddedBox b{v[0], v[0], 0.0f};
  for (int k = 1; k < 3; ++k) {
    b.lo.setMin(v[k]);
    b.hi.setMax(v[k]);
  }
  const btVector3 extent = b.hi - b.lo;
  const float far = std::max({std::abs(b.lo.x()), std::abs(b.lo.y()), std::abs(b.lo.z()),
                              std::abs(b.hi.x()), std::abs(b.hi.y()), std::abs(b.hi.z())});
  b.pad = kPad + kPadPerMetreOut * far + perSize * std::max({extent.x(), extent.y(), extent.z()});
  return b;
}

// Only x, y and z: btVector3's == also compares the unused fourth lane.
bool Same(const btVector3& a, const btVector3& b) {
  return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}
bool SamePose(const btTransform& a, const btTransform& b) {
  return Same(a.getOrigin(), b.getOrigin()) && Same(a.getBasis()[0], b.getBasis()[0]) &&
         Same(a.getBasis()[1], b.getBasis()[1]) && Same(a.getBasis()[2], b.getBasis()[2]);
}

}  // namespace

void StaticGrid::Clear() {
  sources_.clear();
  sourceOf_.clear();
  poses_.clear();
  poseWorld_.clear();
  owner_.clear();
  corners_.clear();
  bounds_.clear();
  entries_.clear();
  cells_.clear();
  layers_ = 0;
  cellsX_ = cellsZ_ = 0;
}

void StaticGrid::Add(const btCollisionObject* object, const ObjectInfo* info,
                     const std::vector<float>& vertices, const std::vector<int>& indices) {
  const btTransform& world = object->getWorldTransform();
  uint32_t pose = 0;
  while (pose < poseWorld_.size() && !SamePose(poseWorld_[pose], world)) ++pose;
  if (pose == poseWorld_.size()) {
    poseWorld_.push_back(world);
    // As Bullet's mesh ray test and the wheels' query take the ray in.
    poses_.push_back({world.inverse(), world.getBasis()});
  }
  const uint32_t source = static_cast<uint32_t>(sources_.size());
  Source s{object,
           info,
           pose,
           static_cast<uint32_t>(owner_.size()),
           static_cast<uint32_t>(indices.size() / 3),
           info->layers.layers,
           info->layers.staticDefault,
           true};
  sourceOf_[object] = source;
  sources_.push_back(s);
  for (uint32_t t = 0; t < s.count; ++t) {
    owner_.push_back(source);
    btVector3 v[3];
    for (int k = 0; k < 3; ++k) {
      const size_t i = static_cast<size_t>(indices[3 * t + static_cast<size_t>(k)]) * 3;
      v[k] = btVector3(vertices[i], vertices[i + 1], vertices[i + 2]);
      corners_.insert(corners_.end(), {v[k].x(), v[k].y(), v[k].z()});
    }
    const PaddedBox b = PaddedBoxOf(v, kBoxPerSize);
    bounds_.push_back(
        {(b.lo + b.hi) * 0.5f, (b.hi - b.lo) * 0.5f + btVector3(b.pad, b.pad, b.pad)});
  }
}

namespace {

// A triangle's box on x-z in the world, grown by its pad.
struct WorldBox {
  float x0, z0, x1, z1;
  float y0, y1;  // the triangle's heights, grown by its pad
  // Its plane as a height over x-z (y = a x + b z + c) when it is not
  // steep, for its heights over one cell.
  bool flat;
  double a, b, c;
  float pad;
};

WorldBox WorldBoxOf(const btTransform& world, const StaticGrid::Triangle& tri) {
  const btVector3 w[3] = {world * tri.a, world * tri.b, world * tri.c};
  const PaddedBox padded = PaddedBoxOf(w, kPadPerSize);
  const btVector3 &lo = padded.lo, &hi = padded.hi;
  const float pad = padded.pad;
  WorldBox box{lo.x() - pad, lo.z() - pad, hi.x() + pad, hi.z() + pad, lo.y() - pad, hi.y() + pad,
               false,        0.0,          0.0,          0.0,          pad};
  const btVector3 n = (w[1] - w[0]).cross(w[2] - w[0]);
  const float len = n.length();
  if (len > 0.0f && std::abs(n.y()) > 0.2f * len) {
    box.flat = true;
    box.a = -static_cast<double>(n.x()) / n.y();
    box.b = -static_cast<double>(n.z()) / n.y();
    box.c = w[0].y() - box.a * w[0].x() - box.b * w[0].z();
  }
  return box;
}

}  // namespace

void StaticGrid::Build(float cellSize) {
  entries_.clear();
  cells_.clear();
  layers_ = 0;
  cellsX_ = cellsZ_ = 0;
  // Add grew these a triangle at a time: give back the spare room before
  // the cells are made.
  owner_.shrink_to_fit();
  corners_.shrink_to_fit();
  bounds_.shrink_to_fit();
  const size_t count = owner_.size();
  tested_.assign(count, 0u);
  sourceStamp_.assign(sources_.size(), 0u);
  sourcePasses_.assign(sources_.size(), 0u);
  poseStamp_.assign(poses_.size(), 0u);
  poseRay_.assign(poses_.size(), LocalRay{});
  stamp_ = 0;
  if (count == 0) return;

  // The triangles' world boxes are worked out again in each pass rather
  // than kept: the grid's load-time memory stays that of its cells.
  auto boxOf = [&](uint32_t t) {
    return WorldBoxOf(poseWorld_[sources_[owner_[t]].pose], triangle(t));
  };
  float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
  for (uint32_t t = 0; t < count; ++t) {
    const WorldBox box = boxOf(t);
    minX = std::min(minX, box.x0);
    minZ = std::min(minZ, box.z0);
    maxX = std::max(maxX, box.x1);
    maxZ = std::max(maxZ, box.z1);
  }
  if (!(minX <= maxX) || !(minZ <= maxZ) || !std::isfinite(maxX - minX) ||
      !std::isfinite(maxZ - minZ))
    return;
  cell_ = cellSize;
  const double area = static_cast<double>(maxX - minX) * static_cast<double>(maxZ - minZ);
  if (area / (static_cast<double>(cell_) * cell_) > static_cast<double>(kMaxCells))
    cell_ = static_cast<float>(std::sqrt(area / static_cast<double>(kMaxCells))) * 1.01f;
  invCell_ = 1.0f / cell_;
  originX_ = minX;
  originZ_ = minZ;
  cellsX_ = static_cast<int>((maxX - minX) * invCell_) + 1;
  cellsZ_ = static_cast<int>((maxZ - minZ) * invCell_) + 1;
  const size_t cells = static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsZ_);

  // Counting sort of (cell, triangle): each cell's triangles in triangle
  // order, so one section's stay together. The count goes into the cells'
  // own firstEntry, which then becomes each cell's start and, while they
  // are filled, its fill point.
  cells_.assign(cells + 1, Cell{0u, 0u, 1e30f, -1e30f});
  auto range = [&](const WorldBox& b, int& x0, int& x1, int& z0, int& z1) {
    CellRange(btVector3(b.x0, 0, b.z0), btVector3(b.x1, 0, b.z1), x0, x1, z0, z1);
  };
  auto cellAt = [&](int x, int z) {
    return static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x);
  };
  for (uint32_t t = 0; t < count; ++t) {
    int x0, x1, z0, z1;
    range(boxOf(t), x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) ++cells_[cellAt(x, z)].firstEntry;
  }
  uint32_t total = 0;
  for (size_t c = 0; c < cells; ++c) {
    const uint32_t n = cells_[c].firstEntry;
    cells_[c].firstEntry = total;
    total += n;
  }
  cells_[cells].firstEntry = total;
  entries_.resize(total);
  // Each cell's heights: of a flat triangle, its plane over the cell's
  // corners (within its own heights), else its heights. firstEntry is the
  // fill point meanwhile: it ends one cell on, at the next cell's start.
  for (uint32_t t = 0; t < count; ++t) {
    const WorldBox box = boxOf(t);
    int x0, x1, z0, z1;
    range(box, x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        Cell& cell = cells_[cellAt(x, z)];
        entries_[cell.firstEntry++] = t;
        cell.layers |= sources_[owner_[t]].layers;
        float lo = box.y0, hi = box.y1;
        if (box.flat) {
          const double cx0 = originX_ + static_cast<double>(x) * cell_, cx1 = cx0 + cell_;
          const double cz0 = originZ_ + static_cast<double>(z) * cell_, cz1 = cz0 + cell_;
          double plo = 1e300, phi = -1e300;
          for (double px : {cx0, cx1})
            for (double pz : {cz0, cz1}) {
              const double y = box.a * px + box.b * pz + box.c;
              plo = std::min(plo, y);
              phi = std::max(phi, y);
            }
          // The plane was met on a box grown by the pad: allow for its slope.
          const double slope = (std::abs(box.a) + std::abs(box.b)) * box.pad;
          lo = std::max(lo, static_cast<float>(plo - slope) - box.pad);
          hi = std::min(hi, static_cast<float>(phi + slope) + box.pad);
        }
        cell.lo = std::min(cell.lo, lo);
        cell.hi = std::max(cell.hi, hi);
      }
  }
  // Each fill point now stands at the next cell's start: shift them back.
  for (size_t c = cells; c-- > 0;) cells_[c].firstEntry = c > 0 ? cells_[c - 1].firstEntry : 0u;
  for (size_t c = 0; c < cells; ++c) layers_ |= cells_[c].layers;
}

bool StaticGrid::Holds(const std::vector<const btCollisionObject*>& objects) const {
  if (objects.size() != sources_.size()) return false;
  for (size_t i = 0; i < objects.size(); ++i)
    if (sources_[i].object != objects[i] || !sources_[i].live) return false;
  return true;
}

StaticGrid::Place StaticGrid::Moved(const btCollisionObject* object) {
  auto it = sourceOf_.find(object);
  if (it == sourceOf_.end() || !sources_[it->second].live) return Place::NotIn;
  Source& s = sources_[it->second];
  // Placed again where it was (the first sync of a new scene does so).
  if (SamePose(poseWorld_[s.pose], object->getWorldTransform())) return Place::Same;
  s.live = false;
  return Place::Left;
}

bool StaticGrid::CellRange(const btVector3& lo, const btVector3& hi, int& x0, int& x1, int& z0,
                           int& z1) const {
  const float fx0 = (lo.x() - originX_) * invCell_, fx1 = (hi.x() - originX_) * invCell_;
  const float fz0 = (lo.z() - originZ_) * invCell_, fz1 = (hi.z() - originZ_) * invCell_;
  if (!(fx1 >= 0.0f) || !(fz1 >= 0.0f) || !(fx0 < static_cast<float>(cellsX_)) ||
      !(fz0 < static_cast<float>(cellsZ_)))
    return false;
  x0 = std::max(0, static_cast<int>(fx0));
  z0 = std::max(0, static_cast<int>(fz0));
  x1 = std::min(cellsX_ - 1, static_cast<int>(fx1));
  z1 = std::min(cellsZ_ - 1, static_cast<int>(fz1));
  return true;
}

inline bool StaticGrid::SegmentMeetsBox(const LocalRay& ray, uint32_t triangle) const {
  // Whether the segment (centre `mid`, half-vector `half`) may meet the
  // triangle's box: the separating axes of a segment and a box, the box's
  // three and the three across the segment.
  const Bounds& box = bounds_[triangle];
  const btVector3 m = ray.mid - box.centre;
  const btVector3& e = box.half;
  const btVector3& h = ray.half;
  const btVector3& a = ray.absHalf;
  if (std::abs(m.x()) > e.x() + a.x() || std::abs(m.y()) > e.y() + a.y() ||
      std::abs(m.z()) > e.z() + a.z())
    return false;
  if (std::abs(m.y() * h.z() - m.z() * h.y()) > e.y() * a.z() + e.z() * a.y()) return false;
  if (std::abs(m.z() * h.x() - m.x() * h.z()) > e.x() * a.z() + e.z() * a.x()) return false;
  if (std::abs(m.x() * h.y() - m.y() * h.x()) > e.x() * a.y() + e.y() * a.x()) return false;
  return true;
}

void StaticGrid::VisitCell(size_t cell, const btVector3& from, const btVector3& to, uint32_t mask,
                           btCollisionWorld::RayResultCallback& callback) {
  const uint32_t end = cells_[cell + 1].firstEntry;
  uint32_t source = ~0u;  // of the previous entry: a cell's sections lie together
  bool passes = false;
  LocalRay* ray = nullptr;
  float limit = 0.0f;
  for (uint32_t e = cells_[cell].firstEntry; e < end; ++e) {
    const uint32_t t = entries_[e];
    if (owner_[t] != source) {
      source = owner_[t];
      const Source& s = sources_[source];
      if (sourceStamp_[source] != stamp_) {
        sourceStamp_[source] = stamp_;
        sourcePasses_[source] = s.live && (s.layers & mask) != 0 &&
                                callback.needsCollision(const_cast<btBroadphaseProxy*>(
                                    s.object->getBroadphaseHandle()));
      }
      passes = sourcePasses_[source] != 0;
      if (!passes) continue;
      ray = &poseRay_[s.pose];
      if (poseStamp_[s.pose] != stamp_) {
        poseStamp_[s.pose] = stamp_;
        ray->from = poses_[s.pose].toLocal * from;
        ray->to = poses_[s.pose].toLocal * to;
        ray->mid = (ray->from + ray->to) * 0.5f;
        ray->half = (ray->to - ray->from) * 0.5f;
        ray->absHalf = ray->half.absolute();
      }
      limit = callback.m_closestHitFraction;
    }
    if (!passes) continue;
    // Most triangles of a cell lie clear of the ray: their boxes first. A
    // triangle whose box the ray misses is missed again wherever it comes
    // up, so only one that passes counts as tested.
    if (!SegmentMeetsBox(*ray, t) || !FirstVisit(t)) continue;
    const Triangle tri = triangle(t);
    float fraction;
    btVector3 normal;
    if (!BulletRayHitsTriangle(ray->from, ray->to, tri.a, tri.b, tri.c, callback.m_flags, limit,
                               fraction, normal))
      continue;
    const Source& s = sources_[source];
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = 0;
    info.m_triangleIndex = static_cast<int>(t - s.first);
    const btVector3 worldNormal = poses_[s.pose].basis * normal;
    btCollisionWorld::LocalRayResult result(s.object, &info, worldNormal, fraction);
    limit = callback.addSingleResult(result, true);
  }
}

void StaticGrid::Cast(const btVector3& from, const btVector3& to, uint32_t mask,
                      btCollisionWorld::RayResultCallback& callback) {
  if (!(layers_ & mask) || callback.m_closestHitFraction == 0.0f) return;
  NewQuery();
  const float dx = to.x() - from.x(), dz = to.z() - from.z();
  const float minX = originX_, minZ = originZ_;
  const float maxX = originX_ + static_cast<float>(cellsX_) * cell_;
  const float maxZ = originZ_ + static_cast<float>(cellsZ_) * cell_;
  // The part of the ray over the grid.
  float t0 = 0.0f, t1 = 1.0f;
  auto clip = [&](float p, float d, float lo, float hi) {
    if (d == 0.0f) return p >= lo && p <= hi;
    float a = (lo - p) / d, b = (hi - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
  };
  if (!clip(from.x(), dx, minX, maxX) || !clip(from.z(), dz, minZ, maxZ)) return;

  // Clamped to the grid, a cut toward zero gives the cell floor gives (a
  // point within a cell left of the grid comes to cell 0 either way).
  auto cellOf = [&](float p, float origin, int cells) {
    return std::clamp(static_cast<int>((p - origin) * invCell_), 0, cells - 1);
  };
  int x = cellOf(from.x() + dx * t0, minX, cellsX_);
  int z = cellOf(from.z() + dz * t0, minZ, cellsZ_);
  const int stepX = dx > 0.0f ? 1 : dx < 0.0f ? -1 : 0;
  const int stepZ = dz > 0.0f ? 1 : dz < 0.0f ? -1 : 0;
  constexpr float kNever = 1e30f;
  // Where the ray leaves the current cell's column and row, and how far
  // apart the cell walls lie along it.
  float nextX = kNever, nextZ = kNever, deltaX = kNever, deltaZ = kNever;
  if (stepX != 0) {
    const float wall = minX + static_cast<float>(stepX > 0 ? x + 1 : x) * cell_;
    nextX = (wall - from.x()) / dx;
    deltaX = cell_ / std::abs(dx);
  }
  if (stepZ != 0) {
    const float wall = minZ + static_cast<float>(stepZ > 0 ? z + 1 : z) * cell_;
    nextZ = (wall - from.z()) / dz;
    deltaZ = cell_ / std::abs(dz);
  }
  const float across = std::sqrt(dx * dx + dz * dz);
  const float margin = across > 0.0f ? kStopMargin / across : 0.0f;
  const float dy = to.y() - from.y();
  float enter = t0;
  // Most cells along a ray list nothing on its layers: they cost a step.
  // The nearest hit changes only in a visited cell.
  const Cell* cells = cells_.data();
  const int cellsX = cellsX_, cellsZ = cellsZ_;
  const ptrdiff_t rowStep = static_cast<ptrdiff_t>(stepZ) * cellsX;
  ptrdiff_t cell = static_cast<ptrdiff_t>(z) * cellsX + x;
  float closest = callback.m_closestHitFraction;
  for (;;) {
    const float leave = std::min(std::min(nextX, nextZ), t1);
    if (cells[cell].layers & mask) {
      // The ray's heights over the cell against the cell's triangles'.
      const Cell& c = cells[cell];
      const float ya = from.y() + dy * enter, yb = from.y() + dy * leave;
      if (std::min(ya, yb) - kPad <= c.hi && std::max(ya, yb) + kPad >= c.lo) {
        VisitCell(static_cast<size_t>(cell), from, to, mask, callback);
        closest = callback.m_closestHitFraction;
      }
    }
    enter = leave;
    if (leave >= t1) return;
    // Nothing in a later cell can be nearer than what was found.
    if (closest < leave - margin) return;
    if (nextX < nextZ) {
      x += stepX;
      cell += stepX;
      nextX += deltaX;
      if (static_cast<unsigned>(x) >= static_cast<unsigned>(cellsX)) return;
    } else {
      z += stepZ;
      cell += rowStep;
      nextZ += deltaZ;
      if (static_cast<unsigned>(z) >= static_cast<unsigned>(cellsZ)) return;
    }
  }
}

}  // namespace engine::physics_detail
