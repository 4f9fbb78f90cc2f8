#include "engine/physics/triangle_contacts.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <initializer_list>

namespace engine::physics_detail {
namespace {

// How far apart a box's core and a triangle are along the unit axis `a`
// (negative when their projections overlap).
btScalar Gap(const btVector3& a, const btVector3& centre, const btVector3 axes[3],
             const btVector3& half, const btVector3 tri[3]) {
  const btScalar c = a.dot(centre);
  const btScalar r = half.x() * std::abs(a.dot(axes[0])) + half.y() * std::abs(a.dot(axes[1])) +
                     half.z() * std::abs(a.dot(axes[2]));
  const btScalar p0 = a.dot(tri[0]), p1 = a.dot(tri[1]), p2 = a.dot(tri[2]);
  const btScalar lo = std::min(p0, std::min(p1, p2)), hi = std::max(p0, std::max(p1, p2));
  return std::max(lo - (c + r), (c - r) - hi);
}

// A box against one triangle of a mesh: Bullet's general convex test (GJK,
// with extra perturbed passes for a new touch) runs only when no separating
// axis shows the pair further apart than contact distance. Such a pair
// gives no contact point in the general test either.
class BoxTriangleAlgorithm final : public btCollisionAlgorithm {
 public:
  explicit BoxTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci)
      : btCollisionAlgorithm(ci), ci_(ci) {}
  ~BoxTriangleAlgorithm() override {
    if (inner_) {
      inner_->~btCollisionAlgorithm();
      m_dispatcher->freeCollisionAlgorithm(inner_);
    }
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (Apart(w0, w1, *result)) return;
    if (!inner_) {
      // The world's own algorithm for the pair, from its configuration (the
      // dispatcher's table holds this one instead).
      auto* dispatcher = static_cast<btCollisionDispatcher*>(m_dispatcher);
      btCollisionAlgorithmCreateFunc* f =
          dispatcher->getCollisionConfiguration()->getCollisionAlgorithmCreateFunc(
              w0->getCollisionShape()->getShapeType(), w1->getCollisionShape()->getShapeType());
      inner_ = f->CreateCollisionAlgorithm(ci_, w0, w1);
    }
    inner_->processCollision(w0, w1, info, result);
  }

  btScalar calculateTimeOfImpact(btCollisionObject* b0, btCollisionObject* b1,
                                 const btDispatcherInfo& info, btManifoldResult* result) override {
    return inner_ ? inner_->calculateTimeOfImpact(b0, b1, info, result) : btScalar(1);
  }

  void getAllContactManifolds(btManifoldArray& out) override {
    if (inner_) inner_->getAllContactManifolds(out);
  }

 private:
  static bool Apart(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                    const btManifoldResult& result) {
    const btPersistentManifold* manifold = result.getPersistentManifold();
    if (!manifold) return false;
    const bool triangleFirst = w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* triWrap = triangleFirst ? w0 : w1;
    const btCollisionObjectWrapper* boxWrap = triangleFirst ? w1 : w0;
    const auto* tri = static_cast<const btTriangleShape*>(triWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());

    const btTransform& triPose = triWrap->getWorldTransform();
    const btVector3 corners[3] = {triPose * tri->m_vertices1[0], triPose * tri->m_vertices1[1],
                                  triPose * tri->m_vertices1[2]};
    const btTransform& pose = boxWrap->getWorldTransform();
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 axes[3] = {basis.getColumn(0), basis.getColumn(1), basis.getColumn(2)};
    // The general test measures between the shapes' cores and counts a
    // contact closer than both margins plus the contact distance.
    const btScalar reach = box->getMargin() + tri->getMargin() +
                           manifold->getContactBreakingThreshold() +
                           result.m_closestPointDistanceThreshold + kBoxTriangleSlack;
    return BoxTriangleSeparated(pose.getOrigin(), axes, box->getHalfExtentsWithoutMargin(), corners,
                                reach);
  }

  btCollisionAlgorithmConstructionInfo ci_;
  btCollisionAlgorithm* inner_ = nullptr;
};

struct BoxTriangleCreateFunc final : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper*,
                                                 const btCollisionObjectWrapper*) override {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxTriangleAlgorithm));
    return new (mem) BoxTriangleAlgorithm(ci);
  }
};

}  // namespace

// Axes tried: the triangle's normal, the box's axes, and each edge crossed
// with each box axis.
bool BoxTriangleSeparated(const btVector3& centre, const btVector3 axes[3], const btVector3& half,
                          const btVector3 tri[3], btScalar reach) {
  const btVector3 edges[3] = {tri[1] - tri[0], tri[2] - tri[1], tri[0] - tri[2]};
  btVector3 n = edges[0].cross(edges[1]);
  auto test = [&](btVector3 axis) {
    const btScalar len2 = axis.length2();
    if (!(len2 > btScalar(1e-12))) return false;
    axis /= std::sqrt(len2);
    return Gap(axis, centre, axes, half, tri) > reach;
  };
  if (test(n)) return true;
  for (int k = 0; k < 3; ++k)
    if (test(axes[k])) return true;
  for (const btVector3& e : edges)
    for (int k = 0; k < 3; ++k)
      if (test(e.cross(axes[k]))) return true;
  return false;
}

void InstallBoxTriangleContacts(btCollisionDispatcher& dispatcher) {
  // Stateless, so one serves every world.
  static BoxTriangleCreateFunc boxTriangle;
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE,
                                         &boxTriangle);
  dispatcher.registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                         &boxTriangle);
}

}  // namespace engine::physics_detail
