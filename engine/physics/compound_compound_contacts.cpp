#include "engine/physics/compound_compound_contacts.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <algorithm>

#include "engine/physics/box_pair_axes.h"
#include "engine/physics/compound_pair_algorithm.h"

namespace engine::physics_detail {
namespace {

// A box part turned away by the separating test lies at least this far
// from the other body's box, so the box-box test (overlaps only) would
// surely find nothing either.
constexpr btScalar kApart = btScalar(1e-3);

// Two bodies' world boxes this far apart leave their parts' boxes apart
// too, whatever the rounding (a part's world box lies in its body's).
constexpr btScalar kBoxesClear = btScalar(0.01);

// Parts a body may have here (a car has up to seven; Bullet's compound
// gets a tree beyond eight).
constexpr int kMaxParts = 8;

bool AllBoxes(const btCompoundShape& compound) {
  if (compound.getDynamicAabbTree()) return false;  // Bullet's pair walks the trees then
  if (compound.getNumChildShapes() > kMaxParts) return false;
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  return true;
}

// Whether one of the 15 axes of two boxes (centre, unit axes, half
// extents) keeps them more than `gap` apart. Edge axes are weighed by
// their length, near-parallel ones left to the face axes.
bool BoxesApart(const btVector3& ca, const btVector3 a[3], const btVector3& ha, const btVector3& cb,
                const btVector3 b[3], const btVector3& hb, btScalar gap) {
  const BoxPairAxes axes(ca, a, cb, b);
  const auto& r = axes.r;
  const auto& abs = axes.abs;
  const auto& t = axes.t;
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) > hb[i] + ha[0] * abs[i][0] + ha[1] * abs[i][1] + ha[2] * abs[i][2] + gap)
      return true;
  for (int j = 0; j < 3; ++j) {
    const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(along) > ha[j] + hb[0] * abs[0][j] + hb[1] * abs[1][j] + hb[2] * abs[2][j] + gap)
      return true;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // |b_i x a_j| = sin of their angle.
      const btScalar length = std::sqrt(std::max(btScalar(0), btScalar(1) - r[i][j] * r[i][j]));
      if (length < btScalar(1e-3)) continue;
      const btScalar along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      const btScalar reach =
          hb[i1] * abs[i2][j] + hb[i2] * abs[i1][j] + ha[j1] * abs[i][j2] + ha[j2] * abs[i][j1];
      if (std::abs(along) > reach + gap * length) return true;
    }
  }
  return false;
}

// One part of the first body against every part of the second: a manifold
// per part pair (null while their boxes are apart), as Bullet's pair of
// the part against the second body holds them.
struct PartPairs {
  int otherRevision;
  int count;                                    // parts of the second body
  btPersistentManifold* manifolds[kMaxParts];  // per part of the second body
  btPersistentManifold** begin() { return manifolds; }
  btPersistentManifold** end() { return manifolds + count; }
};

struct PoseBox {
  btTransform pose;
  btVector3 lo, hi;  // world box, margin in
};

struct TurnedBox {
  btVector3 centre, axes[3], half;
};

// A part's centre in the world and how far its world box can reach from it
// (the radius of its bounding sphere, with room for rounding): a cheap test
// that leaves out most parts before their pose is worked out.
struct PartBall {
  btVector3 centre;
  btScalar reach;
};

PartBall BallOf(const btTransform& body, const btCompoundShape& compound, int i) {
  const btTransform& local = compound.getChildTransform(i);
  const auto* box = static_cast<const btBoxShape*>(compound.getChildShape(i));
  const btScalar margin = box->getMarginNV();
  const btVector3& h = box->getHalfExtentsWithoutMargin();
  const btVector3 full(h.x() + margin, h.y() + margin, h.z() + margin);
  return {body * local.getOrigin(), full.length() * btScalar(1.01) + btScalar(1e-3)};
}

// Whether the part's world box surely misses the box [lo, hi]: the box
// around its ball does.
bool Misses(const PartBall& ball, const btVector3& lo, const btVector3& hi) {
  for (int k = 0; k < 3; ++k)
    if (ball.centre[k] + ball.reach < lo[k] || ball.centre[k] - ball.reach > hi[k]) return true;
  return false;
}

// Whether a part's basis is the identity (a part not turned in its body).
bool Unturned(const btMatrix3x3& m) {
  const btVector3 &r0 = m[0], &r1 = m[1], &r2 = m[2];
  return r0.x() == 1 && r1.y() == 1 && r2.z() == 1 && r0.y() == 0 && r0.z() == 0 &&
         r1.x() == 0 && r1.z() == 0 && r2.x() == 0 && r2.y() == 0;
}

// A part's world pose and box, as Bullet's compound pair works them out
// (the body's pose times the part's, then the box's world box, the same
// operations in the same order). A part not turned in its body (most of a
// car's) takes the body's basis as it is: the product with an identity
// basis gives the same numbers.
void ReadPart(const btTransform& body, const btCompoundShape& compound, int i, PoseBox& out) {
  const btTransform& local = compound.getChildTransform(i);
  if (Unturned(local.getBasis()))
    out.pose = btTransform(body.getBasis(), body * local.getOrigin());
  else
    out.pose = body * local;
  const auto* box = static_cast<const btBoxShape*>(compound.getChildShape(i));
  const btScalar margin = box->getMarginNV();
  const btVector3& h = box->getHalfExtentsWithoutMargin();
  const btScalar hx = h.x() + margin, hy = h.y() + margin, hz = h.z() + margin;
  const btMatrix3x3& basis = out.pose.getBasis();
  const btVector3& centre = out.pose.getOrigin();
  for (int k = 0; k < 3; ++k) {
    const btVector3& row = basis[k];
    const btScalar extent = hx * btFabs(row.x()) + hy * btFabs(row.y()) + hz * btFabs(row.z());
    out.lo[k] = centre[k] - extent;
    out.hi[k] = centre[k] + extent;
  }
  out.lo[3] = out.hi[3] = 0;
}

// Two compounds of box parts without trees. What Bullet's compound pair
// does for them, step for step: the first body's parts whose world box
// meets the second body's box each meet the second body's parts whose world
// box meets theirs, through Bullet's box-box test into the part pair's own
// manifold (made for every part of the second body when the first body's
// part first gets near, kept while the two world boxes meet, refreshed
// where Bullet refreshes it). The manifolds are made and released in the
// same order as Bullet's, so the dispatcher lists them alike. The box-box
// test itself is skipped for a part the separating test keeps clear of the
// other body's turned box (it would find no overlap). Any other pair of
// compounds goes to Bullet's own algorithm.
class CompoundCompoundAlgorithm final
    : public CompoundPartsAlgorithm<CompoundCompoundAlgorithm, PartPairs> {
 public:
  using CompoundPartsAlgorithm::CompoundPartsAlgorithm;

  static bool Takes(const btCompoundShape& compound, const btCollisionObjectWrapper* other) {
    const btCollisionShape* shape = other->getCollisionShape();
    return AllBoxes(compound) && shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
           AllBoxes(*static_cast<const btCompoundShape*>(shape));
  }
  static btPersistentManifold* ManifoldOf(PartPairs*) { return nullptr; }
  static void Release(PartPairs* part, btDispatcher* dispatcher) {
    for (btPersistentManifold* m : *part)
      if (m) dispatcher->releaseManifold(m);
    delete part;
  }

  void getAllContactManifolds(btManifoldArray& out) override {
    if (fallback_) {
      fallback_->getAllContactManifolds(out);
      return;
    }
    for (PartPairs* part : parts_)
      if (part)
        for (btPersistentManifold* m : *part)
          if (m) out.push_back(m);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (!fallback_ && result->m_closestPointDistanceThreshold > 0) {
      // A closest-points query: Bullet's pair answers it with passing pairs.
      ClearParts();
      fallback_ = BulletAlgorithm(m_dispatcher, ci_, w0, w1);
    }
    if (!PrepareParts(w0, w1, info, result)) return;
    const btCollisionObjectWrapper* wrapA = CompoundOf(w0, w1);
    const btCollisionObjectWrapper* wrapB = OtherOf(w0, w1);
    const auto* a = static_cast<const btCompoundShape*>(wrapA->getCollisionShape());
    const auto* b = static_cast<const btCompoundShape*>(wrapB->getCollisionShape());
    if (b->getUpdateRevision() != otherRevision_) {
      if (!AllBoxes(*b)) {
        ClearParts();
        fallback_ = BulletAlgorithm(m_dispatcher, ci_, w0, w1);
        fallback_->processCollision(w0, w1, info, result);
        return;
      }
      otherRevision_ = b->getUpdateRevision();
    }
    const int na = a->getNumChildShapes();
    const int nb = b->getNumChildShapes();
    const btCollisionObject* bodyA = wrapA->getCollisionObject();
    const btCollisionObject* bodyB = wrapB->getCollisionObject();

    btVector3 boundsLo, boundsHi;  // the second body's world box
    b->getAabb(wrapB->getWorldTransform(), boundsLo, boundsHi);
    // Most steps two cars are only near: the first body's world box (which
    // holds every part's) stays clear of the second's by more than rounding,
    // so no part's box meets it and every part pair goes.
    btVector3 bodyLo, bodyHi;
    a->getAabb(wrapA->getWorldTransform(), bodyLo, bodyHi);
    const btVector3 clearance(kBoxesClear, kBoxesClear, kBoxesClear);
    if (!TestAabbAgainstAabb2(bodyLo - clearance, bodyHi + clearance, boundsLo, boundsHi)) {
      for (PartPairs*& part : parts_)
        if (part) Release(part, m_dispatcher), part = nullptr;
      return;
    }

    // Points that moved apart go first (Bullet's compound pair refreshes
    // every part before it collides, and each part's pair again before its
    // own tests: a point ages once a refresh).
    for (PartPairs* part : parts_)
      if (part) Refresh(*part, result);

    // The first body's parts that may meet the second body's box; the
    // others' world boxes surely miss it (their poses are not needed).
    PoseBox posesA[kMaxParts], posesB[kMaxParts];
    bool nearA[kMaxParts];
    for (int i = 0; i < na; ++i) {
      const btTransform& body = wrapA->getWorldTransform();
      nearA[i] = !Misses(BallOf(body, *a, i), boundsLo, boundsHi);
      if (nearA[i]) ReadPart(body, *a, i, posesA[i]);
    }
    // The second body's parts, their balls when some part gets near and
    // their poses when a ball does not miss.
    TurnedBox boundsB;
    PartBall ballsB[kMaxParts];
    bool readB = false, readPartB[kMaxParts] = {};
    auto meetsB = [&](int j, const PoseBox& pa) {
      if (Misses(ballsB[j], pa.lo, pa.hi)) return false;
      if (!readPartB[j]) ReadPart(wrapB->getWorldTransform(), *b, j, posesB[j]), readPartB[j] = true;
      return TestAabbAgainstAabb2(posesB[j].lo, posesB[j].hi, pa.lo, pa.hi);
    };

    for (int i = 0; i < na; ++i) {
      const PoseBox& pa = posesA[i];
      if (!nearA[i] || !TestAabbAgainstAabb2(pa.lo, pa.hi, boundsLo, boundsHi)) continue;
      const auto* childA = static_cast<const btBoxShape*>(a->getChildShape(i));
      if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(b, childA)) continue;
      if (!readB) ReadParts(*b, *wrapB, ballsB, boundsB), readB = true;
      PartPairs*& part = parts_[static_cast<size_t>(i)];
      if (!part) {
        part = new PartPairs{otherRevision_, 0, {}};
        Make(*part, nb, bodyA, bodyB);
      } else if (part->otherRevision != otherRevision_) {
        for (btPersistentManifold*& m : *part)
          if (m) m_dispatcher->releaseManifold(m), m = nullptr;
        part->otherRevision = otherRevision_;
        Make(*part, nb, bodyA, bodyB);
      } else {
        Refresh(*part, result);
      }

      btCollisionObjectWrapper wrapPartA(wrapA, childA, bodyA, pa.pose, -1, i);
      const ChildInResult namedA(result, wrapA, &wrapPartA, i);
      // The part against the second body's turned box, margins in.
      const btMatrix3x3& basisA = pa.pose.getBasis();
      const btVector3 axesA[3] = {basisA.getColumn(0), basisA.getColumn(1), basisA.getColumn(2)};
      const bool clear = BoxesApart(pa.pose.getOrigin(), axesA, childA->getHalfExtentsWithMargin(),
                                    boundsB.centre, boundsB.axes, boundsB.half, kApart);
      bool meets[kMaxParts];
      for (int j = 0; j < nb; ++j) meets[j] = meetsB(j, pa);
      for (int j = 0; j < nb; ++j) {
        if (!meets[j]) continue;
        const PoseBox& pb = posesB[j];
        const auto* childB = static_cast<const btBoxShape*>(b->getChildShape(j));
        if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(childA, childB))
          continue;
        btPersistentManifold*& m = part->manifolds[j];
        if (!m) m = m_dispatcher->getNewManifold(bodyB, bodyA);
        result->setPersistentManifold(m);
        if (!clear) {
          btCollisionObjectWrapper wrapPartB(wrapB, childB, bodyB, pb.pose, -1, j);
          const ChildInResult namedB(result, wrapB, &wrapPartB, j);
          // Bullet's box-box pair, the second body's part first.
          btDiscreteCollisionDetectorInterface::ClosestPointInput input;
          input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
          input.m_transformA = pb.pose;
          input.m_transformB = pa.pose;
          btBoxBoxDetector detector(childB, childA);
          detector.getClosestPoints(input, *result, info.m_debugDraw);
        }
        result->refreshContactPoints();
      }
      // A part pair whose world boxes came apart lets its manifold go.
      for (int j = 0; j < nb; ++j) {
        btPersistentManifold*& m = part->manifolds[j];
        if (m && !meets[j]) {
          m_dispatcher->releaseManifold(m);
          m = nullptr;
        }
      }
    }
    result->setPersistentManifold(nullptr);

    // A part whose world box left the second body's lets all its pairs go.
    for (int i = 0; i < na; ++i) {
      PartPairs*& part = parts_[static_cast<size_t>(i)];
      const PoseBox& pa = posesA[i];
      if (part && (!nearA[i] || !TestAabbAgainstAabb2(pa.lo, pa.hi, boundsLo, boundsHi))) {
        Release(part, m_dispatcher);
        part = nullptr;
      }
    }
  }

 private:
  // Refreshes the part's manifolds that hold points.
  static void Refresh(PartPairs& part, btManifoldResult* result) {
    for (btPersistentManifold* m : part)
      if (m && m->getNumContacts()) {
        result->setPersistentManifold(m);
        result->refreshContactPoints();
      }
    result->setPersistentManifold(nullptr);
  }

  // A manifold for every part of the second body, in order (Bullet's pair
  // makes one box-box pair per part when it is made).
  void Make(PartPairs& part, int nb, const btCollisionObject* bodyA,
            const btCollisionObject* bodyB) {
    part.count = nb;
    for (btPersistentManifold*& m : part) m = m_dispatcher->getNewManifold(bodyB, bodyA);
  }

  // The second body's parts' balls, and its turned box.
  static void ReadParts(const btCompoundShape& b, const btCollisionObjectWrapper& wrapB,
                        PartBall* ballsB, TurnedBox& boundsB) {
    const btTransform& body = wrapB.getWorldTransform();
    for (int j = 0; j < b.getNumChildShapes(); ++j) ballsB[j] = BallOf(body, b, j);
    btVector3 lo, hi;  // in the body's frame, the parts' margins in
    b.getAabb(btTransform::getIdentity(), lo, hi);
    boundsB.centre = body * ((lo + hi) * btScalar(0.5));
    boundsB.half = (hi - lo) * btScalar(0.5);
    for (int k = 0; k < 3; ++k) boundsB.axes[k] = body.getBasis().getColumn(k);
  }

  int otherRevision_ = -1;
};

}  // namespace

void InstallCompoundCompoundContacts(btCollisionDispatcher& dispatcher) {
  // One registration: Bullet's own pair takes the first body as the one it
  // walks, and so does this one.
  static PooledCreateFunc<CompoundCompoundAlgorithm, false> create;
  dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &create);
}

}  // namespace engine::physics_detail
