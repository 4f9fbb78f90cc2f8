#pragma once
// The world's broadphase (private to the physics module): Bullet's tree
// broadphase, with a moved object's search of the tree of still objects (a
// track's hundreds of parts, searched for every car every step) answered
// from a short list: the still leaves that meet a box reaching a few metres
// past the object's, found once and kept while the object stays inside
// that box and the still tree is unchanged. The list holds the leaves in
// the order Bullet's search meets them, so the same pairs are offered in
// the same order (the pair cache's order, and with it the contacts', is
// Bullet's). A pair offered before whose boxes have met ever since is still
// in the cache (or still turned away by the filter): it is not looked up
// again.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

class GameBroadphase final : public btDbvtBroadphase {
 public:
  // How far (m) the box of listed still leaves reaches past a moved
  // object's box.
  static constexpr btScalar kNearReach = btScalar(4);

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void resetPool(btDispatcher* dispatcher) override;

  // Searches of the still tree answered from a list, lists made, and
  // offers of pairs known to be in the cache (for tests).
  uint64_t listedSearches() const { return listed_; }
  uint64_t listsMade() const { return made_; }
  uint64_t offersSkipped() const { return skipped_; }

 private:
  struct NearLeaf {
    const btDbvtNode* node;
    bool offered;  // offered to the pair cache, and met at every search since
  };
  // The still leaves near one moved object.
  struct Near {
    uint64_t version = 0;  // of the still tree when made; 0: none
    btDbvtVolume box;
    std::vector<NearLeaf> leaves;  // in the order of Bullet's search
  };
  // Offers every still leaf meeting `proxy`'s leaf as a pair with it.
  void CollideStill(btDbvtProxy* proxy);
  // Offers every other moving leaf meeting `proxy`'s leaf.
  void CollideMoving(btDbvtProxy* proxy);

  std::vector<Near> near_;  // by proxy id
  std::vector<const btDbvtNode*> stack_;
  uint64_t stillVersion_ = 1;  // changes whenever the still tree may have
  uint64_t listed_ = 0, made_ = 0, skipped_ = 0;
};

}  // namespace engine::physics_detail
