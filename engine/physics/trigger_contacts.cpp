#include "engine/physics/trigger_contacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <vector>

#include "engine/physics/box_pair_axes.h"
#include "engine/physics/compound_pair_algorithm.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// Whether two boxes (centre, unit axes, half extents) overlap: none of the
// 15 axes of Bullet's box-box test separates them (the usual test in b's
// frame, edge axes left unnormalised). `depth` and `normal` (from b toward
// a) come from the face axis with the least overlap.
bool BoxesOverlap(const btVector3& ca, const btVector3 a[3], const btVector3& ha,
                  const btVector3& cb, const btVector3 b[3], const btVector3& hb, btScalar& depth,
                  btVector3& normal) {
  const BoxPairAxes axes(ca, a, cb, b);
  const auto& r = axes.r;
  const auto& abs = axes.abs;
  const auto& t = axes.t;
  depth = BT_LARGE_FLOAT;
  auto face = [&](btScalar along, btScalar reach, const btVector3& axis) {
    const btScalar overlap = reach - std::abs(along);
    if (!(overlap > 0)) return false;
    if (overlap < depth) {
      depth = overlap;
      normal = along < 0 ? -axis : axis;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!face(t[i], hb[i] + ha[0] * abs[i][0] + ha[1] * abs[i][1] + ha[2] * abs[i][2], b[i]))
      return false;
  for (int j = 0; j < 3; ++j) {
    const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (!face(along, ha[j] + hb[0] * abs[0][j] + hb[1] * abs[1][j] + hb[2] * abs[2][j], a[j]))
      return false;
  }
  // b_i x a_j.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      const btScalar reach =
          hb[i1] * abs[i2][j] + hb[i2] * abs[i1][j] + ha[j1] * abs[i][j2] + ha[j2] * abs[i][j1];
      if (std::abs(along) >= reach) return false;
    }
  }
  return true;
}

// A compound against a box or sphere trigger: per part (the compound pair's child
// filter first), a box part inside the trigger keeps one point in its own
// manifold, replaced each step; a part outside keeps none. A compound with
// a part that is not a box, or a box that is not a trigger, goes to
// Bullet's own algorithm.
class CompoundTriggerAlgorithm final
    : public CompoundPartsAlgorithm<CompoundTriggerAlgorithm, btPersistentManifold> {
 public:
  using CompoundPartsAlgorithm::CompoundPartsAlgorithm;

  static bool Takes(const btCompoundShape& compound, const btCollisionObjectWrapper* other) {
    const ObjectInfo* info = InfoOf(other->getCollisionObject());
    if (!info || !info->trigger) return false;
    const int type = other->getCollisionShape()->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return false;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    return true;
  }
  static btPersistentManifold* ManifoldOf(btPersistentManifold* part) { return part; }
  static void Release(btPersistentManifold* part, btDispatcher* dispatcher) {
    dispatcher->releaseManifold(part);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (!PrepareParts(w0, w1, info, result)) return;
    const btCollisionObjectWrapper* compoundWrap = CompoundOf(w0, w1);
    const btCollisionObjectWrapper* triggerWrap = OtherOf(w0, w1);
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    const int n = compound->getNumChildShapes();

    const TriggerVolume trigger(*triggerWrap);
    // Most steps the body is only near the trigger: the box around all its
    // parts (margins included) stays out of it, and so does every part. The
    // box is read each step: a moved centre of mass moves the parts without
    // a new revision.
    btVector3 lo, hi;
    compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btTransform& bodyPose = compoundWrap->getWorldTransform();
    btScalar depth;
    btVector3 normal;  // from the trigger toward the part
    const btVector3 boundsCentre = (lo + hi) * btScalar(0.5),
                    boundsHalf = (hi - lo) * btScalar(0.5);
    if (!trigger.Overlaps(bodyPose, boundsCentre, boundsHalf, depth, normal)) {
      for (btPersistentManifold* m : parts_)
        if (m) m->clearManifold();
      return;
    }
    // A body wholly inside (a car in a long brake zone) has every part inside.
    const bool wholly = trigger.Contains(bodyPose, boundsCentre, boundsHalf);
    const bool compoundFirst = result->getBody0Internal() == compoundWrap->getCollisionObject();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold*& manifold = parts_[static_cast<size_t>(i)];
      const auto* child = static_cast<const btBoxShape*>(compound->getChildShape(i));
      const bool paired =
          !gCompoundChildShapePairCallback || gCompoundChildShapePairCallback(trigger.shape, child);
      // A part that stays inside keeps its point: only the overlap counts.
      const bool kept = manifold && manifold->getNumContacts() > 0;
      if (paired && wholly && kept) continue;
      const btTransform pose = bodyPose * compound->getChildTransform(i);
      if (!paired || !trigger.Overlaps(pose, btVector3(0, 0, 0), child->getHalfExtentsWithMargin(),
                                       depth, normal)) {
        if (manifold) manifold->clearManifold();
        continue;
      }
      if (kept) continue;
      if (!manifold)
        manifold = m_dispatcher->getNewManifold(compoundWrap->getCollisionObject(),
                                                triggerWrap->getCollisionObject());
      btCollisionObjectWrapper childWrap(compoundWrap, child, compoundWrap->getCollisionObject(),
                                         pose, -1, i);
      const ChildInResult named(result, compoundWrap, &childWrap, i);
      result->setPersistentManifold(manifold);
      // Only the overlap counts for a trigger: a point at the part's centre,
      // as deep as the overlap.
      const btVector3 onB = compoundFirst ? normal : -normal;
      result->addContactPoint(onB, pose.getOrigin() - normal * depth, -depth);
    }
    result->setPersistentManifold(nullptr);
  }

 private:
  // A box or sphere trigger in the world, tested against boxes.
  struct TriggerVolume {
    explicit TriggerVolume(const btCollisionObjectWrapper& wrap)
        : shape(wrap.getCollisionShape()), pose(wrap.getWorldTransform()) {
      const btMatrix3x3& basis = pose.getBasis();
      for (int k = 0; k < 3; ++k) axes[k] = basis.getColumn(k);
      if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // Bullet's sphere is its margin: the radius already carries the scale.
        radius = static_cast<const btSphereShape*>(shape)->getRadius();
      } else {
        half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      }
    }
    // Whether the box (`centre` and `extents` in the frame `boxPose`)
    // overlaps the trigger; `depth` and `normal` (from the trigger toward
    // the box) as deep as the overlap.
    bool Overlaps(const btTransform& boxPose, const btVector3& centre, const btVector3& extents,
                  btScalar& depth, btVector3& normal) const {
      const btMatrix3x3& bb = boxPose.getBasis();
      const btVector3 boxAxes[3] = {bb.getColumn(0), bb.getColumn(1), bb.getColumn(2)};
      const btVector3 boxCentre = boxPose * centre;
      if (radius < btScalar(0))
        return BoxesOverlap(boxCentre, boxAxes, extents, pose.getOrigin(), axes, half, depth,
                            normal);
      // The box's point nearest the sphere's centre.
      const btVector3 d = pose.getOrigin() - boxCentre;
      btVector3 nearest = boxCentre;
      for (int k = 0; k < 3; ++k) {
        const btScalar along = btClamped(boxAxes[k].dot(d), -extents[k], extents[k]);
        nearest += boxAxes[k] * along;
      }
      const btVector3 out = nearest - pose.getOrigin();
      const btScalar distance = out.length();
      if (!(distance < radius)) return false;
      depth = radius - distance;
      normal = distance > SIMD_EPSILON ? out / distance : btVector3(0, 1, 0);
      return true;
    }

    // Whether the box lies wholly inside the trigger (an answer of false may
    // still be inside: the sphere's test is the box's bounding sphere).
    bool Contains(const btTransform& boxPose, const btVector3& centre,
                  const btVector3& extents) const {
      const btVector3 boxCentre = boxPose * centre;
      const btVector3 d = boxCentre - pose.getOrigin();
      if (radius >= btScalar(0)) return d.length() + extents.length() <= radius;
      const btMatrix3x3& bb = boxPose.getBasis();
      for (int k = 0; k < 3; ++k) {
        btScalar reach = std::abs(axes[k].dot(d));
        for (int j = 0; j < 3; ++j) reach += std::abs(axes[k].dot(bb.getColumn(j))) * extents[j];
        if (reach > half[k]) return false;
      }
      return true;
    }

    const btCollisionShape* shape;
    const btTransform& pose;
    btVector3 axes[3];
    btVector3 half{0, 0, 0};
    btScalar radius = -1;
  };
};

}  // namespace

void InstallTriggerContacts(btCollisionDispatcher& dispatcher) {
  RegisterForCompoundPairs<CompoundTriggerAlgorithm>(dispatcher, BOX_SHAPE_PROXYTYPE);
  RegisterForCompoundPairs<CompoundTriggerAlgorithm>(dispatcher, SPHERE_SHAPE_PROXYTYPE);
}

}  // namespace engine::physics_detail
