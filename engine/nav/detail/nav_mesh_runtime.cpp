#include "engine/nav/detail/nav_mesh_runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::nav_detail {
namespace {

// Among the polygons the box touches, the one whose closest point to the
// query point is nearest in 3D; with `inBox`, only closest points inside the
// box count (Detour's own pick goes by polygon bounds, which can reach into
// the box while the polygon itself stays outside).
class ClosestPolyQuery final : public dtPolyQuery {
 public:
  ClosestPolyQuery(const dtNavMeshQuery& query, const float* point, const float* extents,
                   bool inBox)
      : query_(query), inBox_(inBox) {
    for (int i = 0; i < 3; ++i) {
      point_[i] = point[i];
      extents_[i] = extents[i];
    }
  }
  void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs,
               int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, nullptr))) continue;
      float d = 0.0f;
      bool inside = true;
      for (int k = 0; k < 3; ++k) {
        const float diff = closest[k] - point_[k];
        d += diff * diff;
        inside = inside && std::abs(diff) <= extents_[k] + 1e-4f;
      }
      if ((inBox_ && !inside) || d >= best_) continue;
      best_ = d;
      ref_ = refs[i];
      for (int k = 0; k < 3; ++k) closest_[k] = closest[k];
    }
  }
  dtPolyRef ref() const { return ref_; }
  const float* closest() const { return closest_; }

 private:
  const dtNavMeshQuery& query_;
  bool inBox_;
  float point_[3];
  float extents_[3];
  float closest_[3]{};
  float best_ = std::numeric_limits<float>::max();
  dtPolyRef ref_ = 0;
};

bool Closest(const dtNavMeshQuery& query, const dtQueryFilter& filter, const Vector3& point,
             const Vector3& halfExtents, bool inBox, dtPolyRef& ref, Vector3& closest) {
  float p[3], e[3];
  ToFloats(point, p);
  ToFloats(halfExtents, e);
  ClosestPolyQuery search(query, p, e, inBox);
  ref = 0;
  if (dtStatusFailed(query.queryPolygons(p, e, &filter, &search)) || !search.ref()) return false;
  ref = search.ref();
  closest = FromFloats(search.closest());
  return true;
}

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
                                 Vector3& nearest) const {
  return Closest(*query_, filter_, point, halfExtents, true, ref, nearest);
}

bool NavMeshRuntime::FindClosest(const Vector3& point, const Vector3& halfExtents, dtPolyRef& ref,
                                 Vector3& closest) const {
  return Closest(*query_, filter_, point, halfExtents, false, ref, closest);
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

uint32_t NavMeshRuntime::ComponentOf(dtPolyRef ref) const {
  if (!mesh_->isValidPolyRef(ref)) return 0;
  unsigned int salt = 0, ti = 0, pi = 0;
  mesh_->decodePolyId(ref, salt, ti, pi);
  if (ti >= components_.size() || pi >= components_[ti].size()) return 0;
  return components_[ti][pi];
}

}  // namespace engine::nav_detail
