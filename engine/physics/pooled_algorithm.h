#pragma once
// Shared by the physics module's own pair algorithms (private to the
// module): their registration for both orders of a shape pair, made in the
// dispatcher's pool, and Bullet's own algorithm for a pair they hand back.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <new>

namespace engine::physics_detail {

// `Algorithm(ci, swapped)`: swapped when the compound is the pair's second.
template <class Algorithm, bool Swapped>
struct PooledCreateFunc final : btCollisionAlgorithmCreateFunc {
  // The dispatcher's pool holds blocks of its largest built-in algorithm.
  static_assert(sizeof(Algorithm) <= sizeof(btCompoundCollisionAlgorithm));
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper*,
                                                 const btCollisionObjectWrapper*) override {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
    return new (mem) Algorithm(ci, Swapped);
  }
};

// Registers `Algorithm` for compound-`other` pairs in both orders. The
// create functions are stateless, so one pair of them serves every world.
template <class Algorithm>
void RegisterForCompoundPairs(btCollisionDispatcher& dispatcher, int otherShapeType) {
  static PooledCreateFunc<Algorithm, false> compoundFirst;
  static PooledCreateFunc<Algorithm, true> compoundSecond;
  dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, otherShapeType, &compoundFirst);
  dispatcher.registerCollisionCreateFunc(otherShapeType, COMPOUND_SHAPE_PROXYTYPE, &compoundSecond);
}

// Bullet's own algorithm for the pair, from the configuration (not the
// dispatcher, where ours is registered).
inline btCollisionAlgorithm* BulletAlgorithm(btDispatcher* dispatcher,
                                             btCollisionAlgorithmConstructionInfo& ci,
                                             const btCollisionObjectWrapper* w0,
                                             const btCollisionObjectWrapper* w1) {
  auto* d = static_cast<btCollisionDispatcher*>(dispatcher);
  btCollisionAlgorithmCreateFunc* f = d->getCollisionConfiguration()->getCollisionAlgorithmCreateFunc(
      w0->getCollisionShape()->getShapeType(), w1->getCollisionShape()->getShapeType());
  return f->CreateCollisionAlgorithm(ci, w0, w1);
}

}  // namespace engine::physics_detail
