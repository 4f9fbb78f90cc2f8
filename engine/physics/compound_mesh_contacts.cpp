#include "engine/physics/compound_mesh_contacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <vector>

#include "engine/physics/compound_pair_algorithm.h"
#include "engine/physics/triangle_contacts.h"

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

bool Overlap(const btVector3& lo0, const btVector3& hi0, const btVector3& lo1,
             const btVector3& hi1) {
  return lo0.x() <= hi1.x() && lo1.x() <= hi0.x() && lo0.y() <= hi1.y() && lo1.y() <= hi0.y() &&
         lo0.z() <= hi1.z() && lo1.z() <= hi0.z();
}

// A compound of convex parts against a triangle mesh. Per part it does what
// Bullet's compound pair and its convex-mesh pair do together (the child
// filter, the part's box grown by the mesh margin, each triangle through
// the dispatcher's convex-triangle test into the part's own manifold, then
// a refresh of that manifold) but from one list of triangles. A compound
// with a part that is not convex goes to Bullet's own algorithm.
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
    compound->getAabb(btTransform::getIdentity(), bodyLo, bodyHi);
    btVector3 lo, hi;
    btTransformAabb(bodyLo, bodyHi, btScalar(0), bodyInMesh, lo, hi);
    found_.clear();
    CollectTriangles collect;
    collect.out = &found_;
    mesh->processAllTriangles(&collect, lo - grow, hi + grow);
    // The box around all parts, turned with the body, turns away what every
    // part's own test would: on a slope the world box of a car reaches down
    // into the road, the body's own box does not.
    if (!found_.empty()) {
      const btMatrix3x3& basis = bodyInMesh.getBasis();
      const btVector3 axes[3] = {basis.getColumn(0), basis.getColumn(1), basis.getColumn(2)};
      const btVector3 centre = bodyInMesh * ((bodyLo + bodyHi) * btScalar(0.5));
      const btVector3 half = (bodyHi - bodyLo) * btScalar(0.5);
      // The parts' manifolds are the body's with the mesh: their breaking
      // threshold is the one the dispatcher gives that pair.
      const btScalar breaking =
          btMin(compound->getContactBreakingThreshold(gContactBreakingThreshold),
                mesh->getContactBreakingThreshold(gContactBreakingThreshold));
      const btScalar reach =
          margin + breaking + result->m_closestPointDistanceThreshold + kBoxTriangleSlack;
      found_.erase(std::remove_if(found_.begin(), found_.end(),
                                  [&](const FoundTriangle& t) {
                                    return BoxTriangleSeparated(centre, axes, half, t.corners, reach);
                                  }),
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
      for (FoundTriangle& t : found_) {
        if (!near) break;
        if (!Overlap(t.lo, t.hi, part->getAabbMin(), part->getAabbMax())) continue;
        if (p.box && BoxTriangleSeparated(p.centre, p.axes, p.half, t.corners, reach)) continue;
        part->processTriangle(t.corners, t.part, t.index);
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

  std::vector<FoundTriangle> found_;
};

}  // namespace

void InstallCompoundMeshContacts(btCollisionDispatcher& dispatcher) {
  RegisterForCompoundPairs<CompoundMeshAlgorithm>(dispatcher, TRIANGLE_MESH_SHAPE_PROXYTYPE);
}

}  // namespace engine::physics_detail
