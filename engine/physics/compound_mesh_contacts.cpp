#include "engine/physics/compound_mesh_contacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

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

// A compound's box of its parts with their margins in its own frame.
void OwnBox(const btCompoundShape& c, btVector3& lo, btVector3& hi) {
  c.getAabb(btTransform::getIdentity(), lo, hi);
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
    CollectTriangles collect;
    collect.out = &found_;
    mesh->processAllTriangles(&collect, lo - grow, hi + grow);
    found_.erase(std::remove_if(found_.begin(), found_.end(),
                                [&](const FoundTriangle& t) { return separated(t.corners); }),
                 found_.end());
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
    const BoxInFrame box{p.centre,
                         {p.axes[0], p.axes[1], p.axes[2]},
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
        const btScalar side =
            line.cross(points_[i].onBox - points_[0].onBox).dot(points_[0].normal);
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

  std::vector<FoundTriangle> found_;
  std::vector<BoxPoint> points_;
};

}  // namespace

void InstallCompoundMeshContacts(btCollisionDispatcher& dispatcher) {
  RegisterForCompoundPairs<CompoundMeshAlgorithm>(dispatcher, TRIANGLE_MESH_SHAPE_PROXYTYPE);
}

}  // namespace engine::physics_detail
