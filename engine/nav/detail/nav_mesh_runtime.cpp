#include "engine/nav/detail/nav_mesh_runtime.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::nav_detail {
namespace {

// Among the polygons the box touches, the one whose closest point to the
// query point is nearest in 3D; with `inBox`, only closest points inside the
// box count (Detour's own pick goes by polygon bounds, which can reach into
// the box while the polygon itself stays outside). A polygon whose own
// bounds lie no nearer than the best so far (or, with `inBox`, outside the
// box) cannot be picked and is passed over without its closest point.
class ClosestPolyQuery final : public dtPolyQuery {
 public:
  ClosestPolyQuery(const dtNavMeshQuery& query, const NavMeshRuntime::Bounds& bounds,
                   const float* point, const float* extents, bool inBox)
      : query_(query), bounds_(bounds), inBox_(inBox) {
    for (int i = 0; i < 3; ++i) {
      point_[i] = point[i];
      extents_[i] = extents[i];
    }
  }
  // A polygon the search is sure to meet, with its closest point: the
  // answer is no farther than it, so a polygon whose box lies farther is
  // passed over from the start. The pick among the rest is unchanged (the
  // first of the nearest, in Detour's order).
  void Bound(dtPolyRef ref, const float* closest, float d) {
    bound_ = d;
    boundRef_ = ref;
    for (int k = 0; k < 3; ++k) boundClosest_[k] = closest[k];
  }
  void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
    const NavMeshRuntime::PolyBox* boxes = bounds_.Of(tile);
    for (int i = 0; i < count; ++i) {
      if (boxes && Unreachable(boxes[polys[i] - tile->polys])) continue;
      float closest[3];
      float d = 0.0f;
      if (refs[i] == boundRef_) {
        // Worked out when the bound was set, with the same call.
        for (int k = 0; k < 3; ++k) closest[k] = boundClosest_[k];
        d = bound_;
      } else {
        if (inBox_ && OutsideSquare(tile, *polys[i])) continue;
        if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, nullptr))) continue;
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
          const float diff = closest[k] - point_[k];
          d += diff * diff;
          inside = inside && std::abs(diff) <= extents_[k] + 1e-4f;
        }
        if (inBox_ && !inside) continue;
      }
      if (d >= best_) continue;
      best_ = d;
      ref_ = refs[i];
      for (int k = 0; k < 3; ++k) closest_[k] = closest[k];
    }
  }
  dtPolyRef ref() const { return ref_; }
  const float* closest() const { return closest_; }

 private:
  // The closest point lies in the box, so each of its offsets from the
  // query point is at least the box's, and its distance (the same sum in
  // the same order) at least the box's: one at or past the best so far, or
  // an offset past the extents, rules the polygon out.
  bool Unreachable(const NavMeshRuntime::PolyBox& box) const {
    float d = 0.0f;
    for (int k = 0; k < 3; ++k) {
      const float p = point_[k];
      const float gap = p < box.lo[k] ? box.lo[k] - p : p > box.hi[k] ? p - box.hi[k] : 0.0f;
      if (inBox_ && gap > extents_[k] + 1e-4f) return true;
      d += gap * gap;
    }
    return d >= best_ || d > bound_;
  }

  // Seen from above, the polygon misses the box's square grown by a margin:
  // a closest point off the polygon lies on its outline (the detail mesh's
  // outline, on the polygon's edges up to rounding), so it is outside the
  // box. Tested along the normal of each edge (the square's own axes are
  // the polygon box's test).
  bool OutsideSquare(const dtMeshTile* tile, const dtPoly& poly) const {
    constexpr float kMargin = 0.01f;  // m, far past the rounding of the outline
    if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3) return false;
    const float hx = extents_[0] + 1e-4f + kMargin, hz = extents_[2] + 1e-4f + kMargin;
    const int n = poly.vertCount;
    // The outline's turn, for the outward side of each edge.
    float area = 0.0f;
    for (int j = n - 1, k = 0; k < n; j = k++) {
      const float* a = &tile->verts[poly.verts[j] * 3];
      const float* b = &tile->verts[poly.verts[k] * 3];
      area += a[0] * b[2] - b[0] * a[2];
    }
    if (area == 0.0f) return false;
    const float side = area > 0.0f ? 1.0f : -1.0f;
    for (int j = n - 1, k = 0; k < n; j = k++) {
      const float* a = &tile->verts[poly.verts[j] * 3];
      const float* b = &tile->verts[poly.verts[k] * 3];
      // Outward normal of edge a -> b (x, z).
      const float nx = side * (b[2] - a[2]), nz = -side * (b[0] - a[0]);
      const float reach = std::abs(nx) * hx + std::abs(nz) * hz;
      if (nx * (point_[0] - a[0]) + nz * (point_[2] - a[2]) > reach * 1.0001f + 1e-6f) return true;
    }
    return false;
  }

  const dtNavMeshQuery& query_;
  const NavMeshRuntime::Bounds& bounds_;
  bool inBox_;
  float point_[3];
  float extents_[3];
  float closest_[3]{};
  float best_ = std::numeric_limits<float>::max();
  dtPolyRef ref_ = 0;
  float bound_ = std::numeric_limits<float>::infinity();
  dtPolyRef boundRef_ = 0;
  float boundClosest_[3]{};
};

// The squared distance from `p` to `closest`, and whether each offset lies
// within the extents (the same sums as the search's).
float SquaredOffset(const float* p, const float* closest, const float* e, bool& inside) {
  float d = 0.0f;
  inside = true;
  for (int k = 0; k < 3; ++k) {
    const float diff = closest[k] - p[k];
    d += diff * diff;
    inside = inside && std::abs(diff) <= e[k] + 1e-4f;
  }
  return d;
}

bool Closest(const dtNavMesh& mesh, const dtNavMeshQuery& query, const dtQueryFilter& filter,
             const NavMeshRuntime::Bounds& bounds, const Vector3& point, const Vector3& halfExtents,
             bool inBox, dtPolyRef hint, dtPolyRef& ref, Vector3& closest) {
  float p[3], e[3];
  ToFloats(point, p);
  ToFloats(halfExtents, e);
  ClosestPolyQuery search(query, bounds, p, e, inBox);
  // The hint bounds the search when Detour's walk is sure to meet it: a
  // ground polygon the filter takes whose closest point lies strictly in
  // the box, so its own bounds (and its tile's) reach into the box. (The
  // default filter's test, which the library keeps out of line.)
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (hint && dtStatusSucceed(mesh.getTileAndPolyByRef(hint, &tile, &poly)) &&
      poly->getType() == DT_POLYTYPE_GROUND && (poly->flags & filter.getIncludeFlags()) != 0 &&
      (poly->flags & filter.getExcludeFlags()) == 0) {
    float at[3];
    if (dtStatusSucceed(query.closestPointOnPoly(hint, p, at, nullptr))) {
      bool inside = true;
      for (int k = 0; k < 3; ++k) inside = inside && std::abs(at[k] - p[k]) < e[k];
      bool unused = false;
      if (inside) search.Bound(hint, at, SquaredOffset(p, at, e, unused));
    }
  }
  ref = 0;
  if (dtStatusFailed(query.queryPolygons(p, e, &filter, &search)) || !search.ref()) return false;
  ref = search.ref();
  closest = FromFloats(search.closest());
  return true;
}

// Grown past the rounding of a closest point (a height interpolated over a
// detail triangle, a point along an edge).
constexpr float kBoxMargin = 0.01f;  // m

}  // namespace

NavMeshRuntime::NavMeshRuntime(dtNavMesh* mesh, int totalPolygons) : mesh_(mesh) {
  maxPath_ = std::max(totalPolygons, 1);
  // The search may visit every polygon once; Detour caps its node pool at
  // 65535 (16-bit indices).
  const int nodes = std::clamp(totalPolygons + 16, 256, 65535);
  query_ = dtAllocNavMeshQuery();
  if (query_ && dtStatusFailed(query_->init(mesh_, nodes))) {
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
  }
}

NavMeshRuntime::~NavMeshRuntime() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

bool NavMeshRuntime::FindNearest(const Vector3& point, const Vector3& halfExtents, dtPolyRef& ref,
                                 Vector3& nearest, dtPolyRef hint) const {
  return Closest(*mesh_, *query_, filter_, bounds_, point, halfExtents, true, hint, ref, nearest);
}

bool NavMeshRuntime::FindClosest(const Vector3& point, const Vector3& halfExtents, dtPolyRef& ref,
                                 Vector3& closest, dtPolyRef hint) const {
  return Closest(*mesh_, *query_, filter_, bounds_, point, halfExtents, false, hint, ref, closest);
}

int NavMeshRuntime::LabelComponents() {
  const dtNavMesh& nav = *mesh_;
  components_.assign(static_cast<size_t>(nav.getMaxTiles()), {});
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (tile && tile->header)
      components_[static_cast<size_t>(i)].assign(static_cast<size_t>(tile->header->polyCount), 0);
  }
  uint32_t next = 0;
  std::vector<dtPolyRef> stack;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = nav.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      if (components_[static_cast<size_t>(i)][static_cast<size_t>(p)] != 0) continue;
      const uint32_t label = ++next;
      components_[static_cast<size_t>(i)][static_cast<size_t>(p)] = label;
      stack.assign(1, base | static_cast<dtPolyRef>(p));
      while (!stack.empty()) {
        const dtPolyRef ref = stack.back();
        stack.pop_back();
        const dtMeshTile* t = nullptr;
        const dtPoly* poly = nullptr;
        nav.getTileAndPolyByRefUnsafe(ref, &t, &poly);
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = t->links[l].next) {
          const dtPolyRef neighbour = t->links[l].ref;
          unsigned int salt = 0, ti = 0, pi = 0;
          nav.decodePolyId(neighbour, salt, ti, pi);
          uint32_t& mark = components_[ti][pi];
          if (mark != 0) continue;
          mark = label;
          stack.push_back(neighbour);
        }
      }
    }
  }
  return static_cast<int>(next);
}

void NavMeshRuntime::TakePolygonBounds() { bounds_.Build(*mesh_); }

void NavMeshRuntime::Bounds::Build(const dtNavMesh& mesh) {
  first_ = mesh.getMaxTiles() > 0 ? mesh.getTile(0) : nullptr;
  tiles_.assign(static_cast<size_t>(std::max(mesh.getMaxTiles(), 0)), {});
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    std::vector<PolyBox>& boxes = tiles_[static_cast<size_t>(i)];
    boxes.resize(static_cast<size_t>(tile->header->polyCount));
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      PolyBox& box = boxes[static_cast<size_t>(p)];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
        // Never passed over.
        for (int k = 0; k < 3; ++k) box.lo[k] = -std::numeric_limits<float>::infinity();
        for (int k = 0; k < 3; ++k) box.hi[k] = std::numeric_limits<float>::infinity();
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        box.lo[k] = std::numeric_limits<float>::max();
        box.hi[k] = -std::numeric_limits<float>::max();
      }
      auto take = [&](const float* v) {
        for (int k = 0; k < 3; ++k) {
          box.lo[k] = std::min(box.lo[k], v[k]);
          box.hi[k] = std::max(box.hi[k], v[k]);
        }
      };
      for (int v = 0; v < poly.vertCount; ++v) take(&tile->verts[poly.verts[v] * 3]);
      if (tile->detailMeshes && p < tile->header->detailMeshCount) {
        const dtPolyDetail& detail = tile->detailMeshes[p];
        for (unsigned v = 0; v < detail.vertCount; ++v)
          take(&tile->detailVerts[(detail.vertBase + v) * 3]);
      }
      for (int k = 0; k < 3; ++k) {
        box.lo[k] -= kBoxMargin + 1e-5f * std::abs(box.lo[k]);
        box.hi[k] += kBoxMargin + 1e-5f * std::abs(box.hi[k]);
      }
    }
  }
}

const NavMeshRuntime::PolyBox* NavMeshRuntime::Bounds::Of(const dtMeshTile* tile) const {
  if (!first_ || tile < first_) return nullptr;
  const size_t i = static_cast<size_t>(tile - first_);
  if (i >= tiles_.size() || tiles_[i].empty()) return nullptr;
  return tiles_[i].data();
}

uint32_t NavMeshRuntime::ComponentOf(dtPolyRef ref) const {
  if (!mesh_->isValidPolyRef(ref)) return 0;
  unsigned int salt = 0, ti = 0, pi = 0;
  mesh_->decodePolyId(ref, salt, ti, pi);
  if (ti >= components_.size() || pi >= components_[ti].size()) return 0;
  return components_[ti][pi];
}

}  // namespace engine::nav_detail
