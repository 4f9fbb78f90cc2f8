#pragma once
// Shared by the physics module's own pair algorithms (private to the
// module): their registration for both orders of a shape pair, made in the
// dispatcher's pool, Bullet's own algorithm for a pair they hand back, and
// the per-part skeleton of a compound pair.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <new>
#include <vector>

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
  btCollisionAlgorithmCreateFunc* f =
      d->getCollisionConfiguration()->getCollisionAlgorithmCreateFunc(
          w0->getCollisionShape()->getShapeType(), w1->getCollisionShape()->getShapeType());
  return f->CreateCollisionAlgorithm(ci, w0, w1);
}

// While it lives, a compound's child stands in the compound's place in
// `result`, so the contacts added meanwhile name the part (as Bullet's
// compound pair does); the compound is put back at the end.
class ChildInResult {
 public:
  ChildInResult(btManifoldResult* result, const btCollisionObjectWrapper* compound,
                const btCollisionObjectWrapper* child, int index)
      : result_(result), first_(result->getBody0Internal() == compound->getCollisionObject()) {
    if (first_) {
      saved_ = result->getBody0Wrap();
      result->setBody0Wrap(child);
      result->setShapeIdentifiersA(-1, index);
    } else {
      saved_ = result->getBody1Wrap();
      result->setBody1Wrap(child);
      result->setShapeIdentifiersB(-1, index);
    }
  }
  ~ChildInResult() {
    if (first_)
      result_->setBody0Wrap(saved_);
    else
      result_->setBody1Wrap(saved_);
  }
  ChildInResult(const ChildInResult&) = delete;
  ChildInResult& operator=(const ChildInResult&) = delete;
  // Whether the compound is the result's first body.
  bool compoundFirst() const { return first_; }

 private:
  btManifoldResult* result_;
  bool first_;
  const btCollisionObjectWrapper* saved_ = nullptr;
};

// What the module's compound pair algorithms share: one part (a manifold,
// or a callback that owns one) per child of the compound, remade when the
// compound changes, or Bullet's own algorithm for a compound the derived
// one does not take. `Derived` provides
//   static bool Takes(const btCompoundShape&, const btCollisionObjectWrapper* other);
//   static btPersistentManifold* ManifoldOf(Part*);
//   static void Release(Part*, btDispatcher*);
template <class Derived, class Part>
class CompoundPartsAlgorithm : public btCollisionAlgorithm {
 public:
  CompoundPartsAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, bool swapped)
      : btCollisionAlgorithm(ci), ci_(ci), swapped_(swapped) {}
  ~CompoundPartsAlgorithm() override {
    ClearParts();
    if (fallback_) {
      fallback_->~btCollisionAlgorithm();
      m_dispatcher->freeCollisionAlgorithm(fallback_);
    }
  }

  btScalar calculateTimeOfImpact(btCollisionObject* b0, btCollisionObject* b1,
                                 const btDispatcherInfo& info, btManifoldResult* result) override {
    return fallback_ ? fallback_->calculateTimeOfImpact(b0, b1, info, result) : btScalar(1);
  }

  void getAllContactManifolds(btManifoldArray& out) override {
    if (fallback_) {
      fallback_->getAllContactManifolds(out);
      return;
    }
    for (Part* part : parts_)
      if (btPersistentManifold* m = part ? Derived::ManifoldOf(part) : nullptr) out.push_back(m);
  }

 protected:
  const btCollisionObjectWrapper* CompoundOf(const btCollisionObjectWrapper* w0,
                                             const btCollisionObjectWrapper* w1) const {
    return swapped_ ? w1 : w0;
  }
  const btCollisionObjectWrapper* OtherOf(const btCollisionObjectWrapper* w0,
                                          const btCollisionObjectWrapper* w1) const {
    return swapped_ ? w0 : w1;
  }

  // Makes the parts ready for this step. False when Bullet's own algorithm
  // has handled the pair instead.
  bool PrepareParts(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                    const btDispatcherInfo& info, btManifoldResult* result) {
    const auto* compound =
        static_cast<const btCompoundShape*>(CompoundOf(w0, w1)->getCollisionShape());
    const int n = compound->getNumChildShapes();
    if (!fallback_ &&
        (compound->getUpdateRevision() != revision_ || static_cast<size_t>(n) != parts_.size())) {
      ClearParts();
      revision_ = compound->getUpdateRevision();
      if (Derived::Takes(*compound, OtherOf(w0, w1)))
        parts_.assign(static_cast<size_t>(n), nullptr);
      else
        fallback_ = BulletAlgorithm(m_dispatcher, ci_, w0, w1);
    }
    if (!fallback_) return true;
    fallback_->processCollision(w0, w1, info, result);
    return false;
  }

  void ClearParts() {
    for (Part* part : parts_)
      if (part) Derived::Release(part, m_dispatcher);
    parts_.clear();
  }

  btCollisionAlgorithmConstructionInfo ci_;
  bool swapped_;
  int revision_ = -1;
  std::vector<Part*> parts_;  // per child, made when first needed
  btCollisionAlgorithm* fallback_ = nullptr;
};

}  // namespace engine::physics_detail
