// Which parts may touch: the broadphase's pair filter, the filter
// between the colliders inside compound bodies, and the material of each
// contact.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

bool Moving(const ObjectInfo& o) { return o.dynamic; }

// Track meshes may come with either winding.
constexpr int kEdgeFlags = BT_TRIANGLE_CONVEX_DOUBLE_SIDED | BT_TRIANGLE_CONCAVE_DOUBLE_SIDED;

// Two colliders inside compound bodies (or a child and a standalone part).
bool ShapesTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  const ColliderRecord* a = ColliderOfShape(s0);
  const ColliderRecord* b = ColliderOfShape(s1);
  if (!a || !b) return true;  // a query shape, or a triangle
  if (a->body && a->body == b->body) return false;
  return layer_matrix::Touch(a->layer, a->staticDefault(), b->layer, b->staticDefault());
}

bool ChildPair(const btCollisionShape* s0, const btCollisionShape* s1) {
  return ShapesTouch(s0, s1);
}

const PhysicMaterial* MaterialOf(const btCollisionObjectWrapper* w) {
  const ColliderRecord* c = ColliderOfShape(w->getCollisionShape());
  if (!c) {
    const ObjectInfo* info = InfoOf(w->getCollisionObject());
    c = info ? info->collider : nullptr;
  }
  return c ? c->material : nullptr;
}

// Per-collider materials, averaged between the two sides; contacts on a
// mesh's inner edges take the face's normal (no bumps where triangles meet).
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                  const btCollisionObjectWrapper* w1, int part1, int index1) {
  btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1, kEdgeFlags);
  btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0, kEdgeFlags);
  const PhysicMaterial* m0 = MaterialOf(w0);
  const PhysicMaterial* m1 = MaterialOf(w1);
  const float f0 = m0 ? m0->dynamicFriction : 0.6f, f1 = m1 ? m1->dynamicFriction : 0.6f;
  const float r0 = m0 ? m0->bounciness : 0.0f, r1 = m1 ? m1->bounciness : 0.0f;
  cp.m_combinedFriction = 0.5f * (f0 + f1);
  cp.m_combinedRestitution = 0.5f * (r0 + r1);
  return true;
}

}  // namespace

void InstallCallbacks() {
  gCompoundChildShapePairCallback = &ChildPair;
  gCompoundCompoundChildShapePairCallback = &ChildPair;
  gContactAddedCallback = &ContactAdded;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const ObjectInfo* a = InfoOf(o0);
  const ObjectInfo* b = InfoOf(o1);
  if (!a || !b) return true;  // query objects
  if (a->body && a->body == b->body) return false;
  if (!a->body && !b->body) return false;  // two static parts
  // Kinematic against static or kinematic: nothing to solve, only triggers
  // care.
  if (!Moving(*a) && !Moving(*b) && !a->trigger && !b->trigger) return false;
  return layer_matrix::Touch(a->layers, b->layers);
}

}  // namespace engine::physics_detail
