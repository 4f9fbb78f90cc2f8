#include "engine/physics/compound_mesh_contacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/compound_pair_algorithm.h"
#include "engine/physics/triangle_contacts.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// A triangle the tree walk found, with its box (mesh space).
struct FoundTriangle {
  btVector3 corners[3];
  btVector3 lo, hi;
  int part;
  int index;
};

struct CollectTriangles final : btTriangleCallback {
  std::vector<FoundTriangle>* out = nullptr;
  void processTriangle(btVector3* t, int part, int index) override {
    FoundTriangle f{{t[0], t[1], t[2]}, t[0], t[0], part, index};
    f.lo.setMin(t[1]);
    f.lo.setMin(t[2]);
    f.hi.setMax(t[1]);
    f.hi.setMax(t[2]);
    out->push_back(f);
  }
};

// A triangle of a section kept near a body, with the box a query must meet
// for the tree walk to reach it: its leaf's box cut down by every
// ancestor's (quantized, packed for one SSE2 test: the box's highs, then
// 0xffff less its lows, each group padded with 0xffff).
struct NearTriangle {
  __m128i key;
  FoundTriangle triangle;
};

// Whether the tree walk with the quantized box qlo..qhi (packed by
// QueryKey) reaches the triangle: every lane of query - key, saturated at
// zero, is zero (qlo <= high and 0xffff - qhi <= 0xffff - low per axis).
__m128i QueryKey(const unsigned short qlo[3], const unsigned short qhi[3]) {
  return _mm_setr_epi16(static_cast<short>(qlo[0]), static_cast<short>(qlo[1]),
                        static_cast<short>(qlo[2]), 0, static_cast<short>(0xffff - qhi[0]),
                        static_cast<short>(0xffff - qhi[1]), static_cast<short>(0xffff - qhi[2]), 0);
}
bool Reaches(__m128i query, __m128i key) {
  const __m128i over = _mm_subs_epu16(query, key);
  return _mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) == 0xffff;
}

bool gBulletMeshQuery = false;

// How far the box the near triangles are gathered with reaches past the
// body's (m), and how many steps of its motion ahead (callgrind over the
// races: fewer steps gather too often, more keep too many triangles).
constexpr btScalar kNearPad = 0.5f;
constexpr btScalar kNearSteps = 12.0f;

// The static mesh section behind `mesh` when its tree can be walked here
// (a quantized tree over the section's own arrays, unscaled), else null.
const MeshSection* SectionOf(const btConcaveShape* mesh) {
  const ColliderRecord* c = ColliderOfShape(mesh);
  if (!c) return nullptr;
  const int i = mesh->getUserIndex();
  if (i < 0 || static_cast<size_t>(i) >= c->sections.size()) return nullptr;
  const MeshSection* s = c->sections[static_cast<size_t>(i)].get();
  if (s->shape.get() != mesh || !s->shape->getOptimizedBvh() ||
      !s->shape->getOptimizedBvh()->isQuantized() ||
      s->shape->getOptimizedBvh()->getQuantizedNodeArray().size() == 0)
    return nullptr;
  const btVector3& scale = s->shape->getMeshInterface()->getScaling();
  if (scale.x() != 1 || scale.y() != 1 || scale.z() != 1) return nullptr;
  return s;
}

// A compound's box of its parts with their margins in its own frame: the
// numbers btCompoundShape::getAabb gives for no turn or shift (the centre
// of the parts' box less and plus its half extents grown by the margin),
// read without the library call.
struct CompoundBox : btCompoundShape {
  static constexpr btVector3 btCompoundShape::*kLo = &CompoundBox::m_localAabbMin;
  static constexpr btVector3 btCompoundShape::*kHi = &CompoundBox::m_localAabbMax;
};
void OwnBox(const btCompoundShape& c, btVector3& lo, btVector3& hi) {
  const btVector3& partsLo = c.*CompoundBox::kLo;
  const btVector3& partsHi = c.*CompoundBox::kHi;
  btVector3 half = (partsHi - partsLo) * btScalar(0.5);
  btVector3 centre = (partsHi + partsLo) * btScalar(0.5);
  if (c.getNumChildShapes() == 0) half = centre = btVector3(0, 0, 0);
  const btScalar m = c.getMargin();
  half += btVector3(m, m, m);
  lo = centre - half;
  hi = centre + half;
}

// A point quantized in a section's tree, clamped to its box: the same
// numbers as btQuantizedBvh::quantizeWithClamp, inline.
struct TreeQuantization : btQuantizedBvh {
  static constexpr btVector3 btQuantizedBvh::*kMin = &TreeQuantization::m_bvhAabbMin;
  static constexpr btVector3 btQuantizedBvh::*kMax = &TreeQuantization::m_bvhAabbMax;
  static constexpr btVector3 btQuantizedBvh::*kScale = &TreeQuantization::m_bvhQuantization;
};
template <bool kHigh>
void Quantize(const btQuantizedBvh& bvh, unsigned short out[3], const btVector3& point) {
  btVector3 clamped(point);
  clamped.setMax(bvh.*TreeQuantization::kMin);
  clamped.setMin(bvh.*TreeQuantization::kMax);
  const btVector3 v = (clamped - bvh.*TreeQuantization::kMin) * bvh.*TreeQuantization::kScale;
  for (int k = 0; k < 3; ++k)
    out[k] = kHigh ? static_cast<unsigned short>(static_cast<unsigned short>(v[k] + btScalar(1)) | 1)
                   : static_cast<unsigned short>(static_cast<unsigned short>(v[k]) & 0xfffe);
}

bool Overlap(const btVector3& lo0, const btVector3& hi0, const btVector3& lo1,
             const btVector3& hi1) {
  return lo0.x() <= hi1.x() && lo1.x() <= hi0.x() && lo0.y() <= hi1.y() && lo1.y() <= hi0.y() &&
         lo0.z() <= hi1.z() && lo1.z() <= hi0.z();
}

// A compound of convex parts against a triangle mesh. Per part it does what
// Bullet's compound pair and its convex-mesh pair do together (the child
// filter, the part's box grown by the mesh margin, the triangles into the
// part's own manifold, then a refresh of that manifold) but from one list
// of triangles. A box part's points come from BoxTriangleContacts, any
// other part's from the dispatcher's convex-triangle test. A compound with
// a part that is not convex goes to Bullet's own algorithm.
class CompoundMeshAlgorithm final
    : public CompoundPartsAlgorithm<CompoundMeshAlgorithm, btConvexTriangleCallback> {
 public:
  using CompoundPartsAlgorithm::CompoundPartsAlgorithm;

  static bool Takes(const btCompoundShape& compound, const btCollisionObjectWrapper*) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      if (!compound.getChildShape(i)->isConvex()) return false;
    return true;
  }
  static btPersistentManifold* ManifoldOf(btConvexTriangleCallback* part) {
    return part->m_manifoldPtr;
  }
  static void Release(btConvexTriangleCallback* part, btDispatcher*) {
    delete part;  // releases its manifold
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (!PrepareParts(w0, w1, info, result)) return;
    const btCollisionObjectWrapper* compoundWrap = CompoundOf(w0, w1);
    const btCollisionObjectWrapper* meshWrap = OtherOf(w0, w1);
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    const auto* mesh = static_cast<const btConcaveShape*>(meshWrap->getCollisionShape());
    const int n = compound->getNumChildShapes();

    // The triangles near the whole body: its box in mesh space, grown as
    // the convex-mesh pair grows each part's box (every part's box lies
    // inside it).
    const btTransform toMesh = meshWrap->getWorldTransform().inverse();
    const btTransform bodyInMesh = toMesh * compoundWrap->getWorldTransform();
    const btScalar margin = mesh->getMargin();
    const btScalar growBy = margin + result->m_closestPointDistanceThreshold;
    const btVector3 grow(growBy, growBy, growBy);
    btVector3 bodyLo, bodyHi;  // parts with their margins, in the body's frame
    OwnBox(*compound, bodyLo, bodyHi);
    btVector3 lo, hi;
    btTransformAabb(bodyLo, bodyHi, btScalar(0), bodyInMesh, lo, hi);
    // The box around all parts, turned with the body, turns away what every
    // part's own test would: on a slope the world box of a car reaches down
    // into the road, the body's own box does not. Worked out when a first
    // triangle is near.
    struct TurnedBox {
      btVector3 axes[3], centre, half;
      btScalar reach;
    } box;
    bool boxReady = false;
    auto turnedBox = [&]() -> const TurnedBox& {
      if (!boxReady) {
        const btMatrix3x3& basis = bodyInMesh.getBasis();
        for (int k = 0; k < 3; ++k) box.axes[k] = basis.getColumn(k);
        box.centre = bodyInMesh * ((bodyLo + bodyHi) * btScalar(0.5));
        box.half = (bodyHi - bodyLo) * btScalar(0.5);
        // The parts' manifolds are the body's with the mesh: their breaking
        // threshold is the smaller of the two shapes' (each its bounding
        // sphere's reach times Bullet's factor). The body's own, worked out
        // from its box as Bullet does, is at least that.
        const btVector3 bodyCentre = (bodyLo + bodyHi) * btScalar(0.5);
        const btScalar breaking =
            ((bodyHi - bodyLo).length() * btScalar(0.5) + bodyCentre.length()) *
            gContactBreakingThreshold;
        box.reach = margin + breaking + result->m_closestPointDistanceThreshold + kBoxTriangleSlack;
        boxReady = true;
      }
      return box;
    };
    auto separated = [&](const btVector3 corners[3]) {
      const TurnedBox& b = turnedBox();
      return BoxTriangleSeparated(b.centre, b.axes, b.half, corners, b.reach);
    };
    found_.clear();
    const MeshSection* section = gBulletMeshQuery ? nullptr : SectionOf(mesh);
    if (section) {
      if (!near_) near_ = std::make_unique<Near>();
      const btCollisionObject* meshObject = meshWrap->getCollisionObject();
      const btVector3 last(near_->lastLo[0], near_->lastLo[1], near_->lastLo[2]);
      const btVector3 moved = near_->object == meshObject ? lo - last : btVector3(0, 0, 0);
      near_->object = meshObject;
      for (int k = 0; k < 3; ++k) near_->lastLo[k] = lo[k];
      const __m128i query = NearTriangles(*section, lo - grow, hi + grow, moved);
      std::vector<const FoundTriangle*>& reached = near_->reached;
      reached.clear();
      for (const NearTriangle& t : near_->triangles)
        if (Reaches(query, t.key)) reached.push_back(&t.triangle);
      // Against the turned box four at a time.
      for (size_t i = 0; i < reached.size(); i += 4) {
        const int count = static_cast<int>(std::min<size_t>(4, reached.size() - i));
        const btVector3* tris[4];
        for (int l = 0; l < count; ++l) tris[l] = reached[i + static_cast<size_t>(l)]->corners;
        const TurnedBox& b = turnedBox();
        const unsigned apart = BoxTrianglesSeparated(b.centre, b.axes, b.half, tris, count, b.reach);
        for (int l = 0; l < count; ++l)
          if (!(apart >> l & 1u)) found_.push_back(*reached[i + static_cast<size_t>(l)]);
      }
    } else {
      CollectTriangles collect;
      collect.out = &found_;
      mesh->processAllTriangles(&collect, lo - grow, hi + grow);
      found_.erase(std::remove_if(found_.begin(), found_.end(),
                                  [&](const FoundTriangle& t) { return separated(t.corners); }),
                   found_.end());
    }
    // The box around the triangles found: a part whose own box misses it
    // (the high parts of a car over a flat road) has no triangle to meet.
    btVector3 foundLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), foundHi = -foundLo;
    for (const FoundTriangle& t : found_) {
      foundLo.setMin(t.lo);
      foundHi.setMax(t.hi);
    }

    for (int i = 0; i < n; ++i) {
      btConvexTriangleCallback*& part = parts_[static_cast<size_t>(i)];
      // Nothing near and nothing held from before: no work for this part.
      if (found_.empty() && (!part || part->m_manifoldPtr->getNumContacts() == 0)) continue;
      const btCollisionShape* child = compound->getChildShape(i);
      if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(mesh, child))
        continue;
      Pose p;
      p.world = compoundWrap->getWorldTransform() * compound->getChildTransform(i);
      const btTransform local = toMesh * p.world;
      btVector3 partLo, partHi;  // as the convex-mesh pair grows the part's box
      child->getAabb(local, partLo, partHi);
      const bool near = Overlap(partLo - grow, partHi + grow, foundLo, foundHi);
      if (!near && (!part || part->m_manifoldPtr->getNumContacts() == 0)) continue;
      p.box = child->getShapeType() == BOX_SHAPE_PROXYTYPE;
      if (p.box) {
        const auto* box = static_cast<const btBoxShape*>(child);
        p.centre = local.getOrigin();
        for (int k = 0; k < 3; ++k) p.axes[k] = local.getBasis().getColumn(k);
        p.half = box->getHalfExtentsWithoutMargin();
        p.margin = box->getMargin();
      }
      btCollisionObjectWrapper childWrap(compoundWrap, child, compoundWrap->getCollisionObject(),
                                         p.world, -1, i);
      if (!part) part = new btConvexTriangleCallback(m_dispatcher, &childWrap, meshWrap, false);

      const ChildInResult named(result, compoundWrap, &childWrap, i);
      result->setPersistentManifold(part->m_manifoldPtr);
      // Points that moved apart go first, so new ones do not displace them
      // (Bullet's compound pair refreshes every part before it collides).
      result->refreshContactPoints();
      part->setTimeStepAndCounters(margin, info, &childWrap, meshWrap, result);
      part->m_manifoldPtr->setBodies(compoundWrap->getCollisionObject(),
                                     meshWrap->getCollisionObject());
      // A box skips the triangles its separating test would turn away anyway
      // (same reach, in mesh space), before a triangle shape and a pair are
      // made for them.
      const btScalar reach = p.margin + margin +
                             part->m_manifoldPtr->getContactBreakingThreshold() +
                             result->m_closestPointDistanceThreshold + kBoxTriangleSlack;
      if (p.box && result->m_closestPointDistanceThreshold == 0) {
        // A box meets each triangle through the module's own box-triangle
        // contacts, straight into its manifold.
        if (near)
          BoxAgainstTriangles(p, margin, part->m_manifoldPtr->getContactBreakingThreshold(),
                              part->getAabbMin(), part->getAabbMax(), meshWrap, result);
      } else {
        for (FoundTriangle& t : found_) {
          if (!near) break;
          if (!Overlap(t.lo, t.hi, part->getAabbMin(), part->getAabbMax())) continue;
          if (p.box && BoxTriangleSeparated(p.centre, p.axes, p.half, t.corners, reach)) continue;
          part->processTriangle(t.corners, t.part, t.index);
        }
      }
      result->refreshContactPoints();
      part->clearWrapperData();
    }
    result->setPersistentManifold(nullptr);
  }

 private:
  struct Pose {
    btTransform world;
    // A box part in mesh space, for the separating test.
    bool box = false;
    btVector3 centre, axes[3], half;
    btScalar margin = 0;
  };

  // The triangles of the section the body may meet, kept from the last
  // steps while the body's box lo..hi (mesh space) stays inside the box
  // they were gathered with, else gathered again with a box grown by
  // kNearPad all round and by kNearSteps steps of the body's motion
  // (`moved` since the last step) ahead. Returns the quantized query for
  // Reaches: the triangles it reaches are those Bullet's walk of the tree
  // with lo..hi finds, in the same order.
  __m128i NearTriangles(const MeshSection& section, const btVector3& lo, const btVector3& hi,
                        const btVector3& moved) {
    btOptimizedBvh& bvh = *section.shape->getOptimizedBvh();
    unsigned short qlo[3], qhi[3];
    Quantize<false>(bvh, qlo, lo);
    Quantize<true>(bvh, qhi, hi);
    const btQuantizedBvhNode* nodes = &bvh.getQuantizedNodeArray()[0];
    bool inside = near_->nodes == nodes;
    for (int k = 0; k < 3 && inside; ++k)
      inside = near_->lo[k] <= qlo[k] && qhi[k] <= near_->hi[k];
    if (!inside) {
      const btVector3 pad(kNearPad, kNearPad, kNearPad);
      btVector3 ahead = moved * kNearSteps, behind(0, 0, 0);
      behind.setMin(ahead);
      ahead.setMax(btVector3(0, 0, 0));
      Quantize<false>(bvh, near_->lo, lo - pad + behind);
      Quantize<true>(bvh, near_->hi, hi + pad + ahead);
      near_->nodes = nodes;
      near_->triangles.clear();
      Gather(section, nodes);
    }
    return QueryKey(qlo, qhi);
  }

  // Keeps the leaves the walk of the tree with the gathering box reaches,
  // in the walk's order (the same stackless walk), each keyed with its box
  // cut down by its ancestors'. A walk with a box inside the gathering one
  // reaches a leaf exactly when that box meets the leaf's and every
  // ancestor's, which is when it meets the cut box.
  void Gather(const MeshSection& section, const btQuantizedBvhNode* nodes) {
    std::vector<Open>& open = near_->open;
    open.clear();
    unsigned short cutLo[3] = {0, 0, 0}, cutHi[3] = {0xffff, 0xffff, 0xffff};
    const int* indices = section.indices.data();
    const float* vertices = section.vertices.data();
    // A node (its box's lows, highs, then its index) meets the gathering
    // box when node - (highs, 0xffff...) and (0..., lows, 0...) - node,
    // both saturated at zero, are zero in every lane.
    static_assert(sizeof(btQuantizedBvhNode) == 16);
    const __m128i highs =
        _mm_setr_epi16(static_cast<short>(near_->hi[0]), static_cast<short>(near_->hi[1]),
                       static_cast<short>(near_->hi[2]), -1, -1, -1, -1, -1);
    const __m128i lows = _mm_setr_epi16(0, 0, 0, static_cast<short>(near_->lo[0]),
                                        static_cast<short>(near_->lo[1]),
                                        static_cast<short>(near_->lo[2]), 0, 0);
    const int end = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    for (int i = 0; i < end;) {
      while (!open.empty() && i >= open.back().end) {
        for (int k = 0; k < 3; ++k) cutLo[k] = open.back().lo[k], cutHi[k] = open.back().hi[k];
        open.pop_back();
      }
      const btQuantizedBvhNode& node = nodes[i];
      const __m128i box = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&node));
      const __m128i over =
          _mm_or_si128(_mm_subs_epu16(box, highs), _mm_subs_epu16(lows, box));
      const bool overlap =
          _mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) == 0xffff;
      if (node.isLeafNode()) {
        ++i;
        if (!overlap) continue;
        unsigned short lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
          lo[k] = std::max(cutLo[k], node.m_quantizedAabbMin[k]);
          hi[k] = std::min(cutHi[k], node.m_quantizedAabbMax[k]);
        }
        NearTriangle& n = near_->triangles.emplace_back();
        n.key = _mm_setr_epi16(static_cast<short>(hi[0]), static_cast<short>(hi[1]),
                               static_cast<short>(hi[2]), -1, static_cast<short>(0xffff - lo[0]),
                               static_cast<short>(0xffff - lo[1]),
                               static_cast<short>(0xffff - lo[2]), -1);
        FoundTriangle& f = n.triangle;
        const int t = node.getTriangleIndex();
        for (int k = 0; k < 3; ++k) {
          const float* v = vertices + 3 * indices[3 * t + k];
          f.corners[k] = btVector3(v[0], v[1], v[2]);
        }
        f.lo = f.corners[0];
        f.lo.setMin(f.corners[1]);
        f.lo.setMin(f.corners[2]);
        f.hi = f.corners[0];
        f.hi.setMax(f.corners[1]);
        f.hi.setMax(f.corners[2]);
        f.part = node.getPartId();
        f.index = t;
        continue;
      }
      const int skip = node.getEscapeIndex();
      if (!overlap) {
        i += skip;
        continue;
      }
      // Into the node's subtree: its cut holds until the subtree ends.
      Open& o = open.emplace_back();
      o.end = i + skip;
      for (int k = 0; k < 3; ++k) {
        o.lo[k] = cutLo[k];
        o.hi[k] = cutHi[k];
        cutLo[k] = std::max(cutLo[k], node.m_quantizedAabbMin[k]);
        cutHi[k] = std::min(cutHi[k], node.m_quantizedAabbMax[k]);
      }
      ++i;
    }
  }

  // The box part `p` against the triangles found within its box lo..hi.
  // Every triangle's points are gathered first: where two lie at one spot
  // of the box (a corner on the road and against a wall) the deeper one
  // stays, and of the rest the deepest and the widest spread go in (a
  // manifold holds four, and a point near one it holds replaces it). Each
  // point's triangle stands in the mesh's place in `result` while it goes
  // in (as in Bullet's convex-mesh pair), so the contact callback sees the
  // triangle and smooths its inner edges.
  void BoxAgainstTriangles(const Pose& p, btScalar triangleMargin, btScalar breaking,
                           const btVector3& lo, const btVector3& hi,
                           const btCollisionObjectWrapper* meshWrap, btManifoldResult* result) {
    const BoxInFrame box{p.centre, {p.axes[0], p.axes[1], p.axes[2]},
                         p.half + btVector3(p.margin, p.margin, p.margin)};
    points_.clear();
    BoxTriangleTouch touch;
    for (uint32_t i = 0; i < found_.size(); ++i) {
      const FoundTriangle& t = found_[i];
      if (!Overlap(t.lo, t.hi, lo, hi)) continue;
      if (!BoxTriangleContacts(box, t.corners, triangleMargin, breaking, touch)) continue;
      for (int k = 0; k < touch.count; ++k)
        points_.push_back({touch.onTriangle[k], touch.onTriangle[k] + touch.normal * touch.depth[k],
                           touch.normal, touch.depth[k], i});
    }
    if (points_.empty()) return;
    std::stable_sort(points_.begin(), points_.end(),
                     [](const BoxPoint& a, const BoxPoint& b) { return a.depth < b.depth; });
    // Deepest first, so a point close to one already taken is the shallower.
    const btScalar apart2 = breaking * breaking;
    size_t taken = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
      bool close = false;
      for (size_t j = 0; j < taken && !close; ++j)
        close = (points_[j].onBox - points_[i].onBox).length2() < apart2;
      if (!close) points_[taken++] = points_[i];
    }
    points_.resize(taken);
    if (points_.size() > 4) {
      // The deepest, the one furthest from it, and the furthest on either
      // side of the line through those two.
      size_t keep[4] = {0, 1, 0, 0};
      btScalar best = -1;
      for (size_t i = 1; i < points_.size(); ++i) {
        const btScalar d = (points_[i].onBox - points_[0].onBox).length2();
        if (d > best) best = d, keep[1] = i;
      }
      const btVector3 line = points_[keep[1]].onBox - points_[0].onBox;
      btScalar most = 0, least = 0;
      bool left = false, right = false;
      for (size_t i = 1; i < points_.size(); ++i) {
        const btScalar side = line.cross(points_[i].onBox - points_[0].onBox).dot(points_[0].normal);
        if (side > most) most = side, keep[2] = i, left = true;
        if (side < least) least = side, keep[3] = i, right = true;
      }
      BoxPoint kept[4];
      size_t n = 0;
      kept[n++] = points_[keep[0]];
      kept[n++] = points_[keep[1]];
      if (left) kept[n++] = points_[keep[2]];
      if (right) kept[n++] = points_[keep[3]];
      points_.assign(kept, kept + n);
    }

    const btTransform& meshPose = meshWrap->getWorldTransform();
    const btMatrix3x3& meshBasis = meshPose.getBasis();
    const bool meshFirst = result->getBody0Internal() == meshWrap->getCollisionObject();
    for (const BoxPoint& point : points_) {
      const FoundTriangle& t = found_[point.triangle];
      btTriangleShape shape(t.corners[0], t.corners[1], t.corners[2]);
      shape.setMargin(triangleMargin);
      btCollisionObjectWrapper triWrap(meshWrap, &shape, meshWrap->getCollisionObject(), meshPose,
                                       t.part, t.index);
      const btCollisionObjectWrapper* saved;
      if (meshFirst) {
        saved = result->getBody0Wrap();
        result->setBody0Wrap(&triWrap);
        result->setShapeIdentifiersA(t.part, t.index);
      } else {
        saved = result->getBody1Wrap();
        result->setBody1Wrap(&triWrap);
        result->setShapeIdentifiersB(t.part, t.index);
      }
      result->addContactPoint(meshBasis * point.normal, meshPose * point.onTriangle, point.depth);
      if (meshFirst)
        result->setBody0Wrap(saved);
      else
        result->setBody1Wrap(saved);
    }
  }

  // A box part's contact point with one triangle (mesh space).
  struct BoxPoint {
    btVector3 onTriangle, onBox, normal;
    btScalar depth;
    uint32_t triangle;  // in found_
  };

  // The triangles kept near the body for one section (its tree's nodes),
  // gathered with the quantized box lo..hi.
  // A subtree the gathering walk is in: where it ends, and the cut box
  // outside it.
  struct Open {
    int end;
    unsigned short lo[3], hi[3];
  };
  struct Near {
    const btCollisionObject* object = nullptr;  // the mesh's, when lastLo was taken
    btScalar lastLo[3] = {0, 0, 0};              // the body's box, mesh space
    const btQuantizedBvhNode* nodes = nullptr;
    unsigned short lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    std::vector<NearTriangle> triangles;
    std::vector<Open> open;  // the gathering walk's subtrees
    std::vector<const FoundTriangle*> reached;  // this step's, in order
  };

  std::vector<FoundTriangle> found_;
  std::vector<BoxPoint> points_;
  std::unique_ptr<Near> near_;  // made on first use (the pair lives in a pool of fixed-size blocks)
};

}  // namespace

void UseBulletMeshQuery(bool on) { gBulletMeshQuery = on; }

void InstallCompoundMeshContacts(btCollisionDispatcher& dispatcher) {
  RegisterForCompoundPairs<CompoundMeshAlgorithm>(dispatcher, TRIANGLE_MESH_SHAPE_PROXYTYPE);
}

}  // namespace engine::physics_detail
