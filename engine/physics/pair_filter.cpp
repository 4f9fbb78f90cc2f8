// Which parts may touch: the broadphase and its pair filter, the filter
// between the colliders inside compound bodies, and the material of each
// contact.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <cmath>

#include "engine/physics/pair_search.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// The broadphase's lists of proxies by stage, kept as Bullet keeps them
// (a proxy goes to the front of its stage's list).
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Two leaves that meet make a pair in the cache (the filter may turn it
// away); every offer counts towards the broadphase's clean-up share.
struct PairOffer final : btDbvt::ICollide {
  explicit PairOffer(btDbvtBroadphase& bp) : broadphase(bp) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a == b) return;
    broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                               static_cast<btDbvtProxy*>(b->data));
    ++broadphase.m_newpairs;
  }
  btDbvtBroadphase& broadphase;
};

bool Finite(const btDbvtVolume& v) {
  const btVector3 &lo = v.Mins(), &hi = v.Maxs();
  return std::isfinite(lo.x()) && std::isfinite(lo.y()) && std::isfinite(lo.z()) &&
         std::isfinite(hi.x()) && std::isfinite(hi.y()) && std::isfinite(hi.z());
}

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

namespace engine::physics_detail {

// Bullet's own update of a proxy's box, step for step, with the search of
// the still tree answered by CollideStill.
void GameBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher*) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool docollide = false;
  if (proxy->stage == STAGECOUNT) {
    // Still until now: back into the tree of moving objects.
    m_sets[1].remove(proxy->leaf);
    proxy->leaf = m_sets[0].insert(aabb, proxy);
    ++stillVersion_;
    docollide = true;
  } else {
    ++m_updates_call;
    if (Intersect(proxy->leaf->volume, aabb)) {
      const btVector3 delta = aabbMin - proxy->m_aabbMin;
      btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
      if (delta[0] < 0) velocity[0] = -velocity[0];
      if (delta[1] < 0) velocity[1] = -velocity[1];
      if (delta[2] < 0) velocity[2] = -velocity[2];
      if (m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
        ++m_updates_done;
        docollide = true;
      }
    } else {
      m_sets[0].update(proxy->leaf, aabb);
      ++m_updates_done;
      docollide = true;
    }
  }
  ListRemove(proxy, m_stageRoots[proxy->stage]);
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  proxy->stage = m_stageCurrent;
  ListAppend(proxy, m_stageRoots[m_stageCurrent]);
  if (docollide) {
    m_needcleanup = true;
    if (!m_deferedcollide) {
      CollideStill(proxy);
      CollideMoving(proxy);
    }
  }
}

void GameBroadphase::CollideStill(btDbvtProxy* proxy) {
  const btDbvtNode* root = m_sets[1].m_root;
  if (!root) return;
  const btDbvtNode* leaf = proxy->leaf;
  const btDbvtVolume& box = leaf->volume;
  const auto id = static_cast<size_t>(proxy->m_uniqueId);
  if (id >= near_.size()) near_.resize(id + 1);
  Near& near = near_[id];
  if (near.version != stillVersion_ || !near.box.Contain(box)) {
    const btVector3 reach(kNearReach, kNearReach, kNearReach);
    near.box = btDbvtVolume::FromMM(box.Mins() - reach, box.Maxs() + reach);
    near.leaves.clear();
    if (!Finite(near.box)) {
      near.version = 0;
      PairOffer pairs(*this);
      m_sets[1].collideTTpersistentStack(root, leaf, pairs);
      return;
    }
    near.version = stillVersion_;
    ++made_;
    // Bullet's search walks the tree depth first, a node's second child
    // before its first; a smaller box meets a subset of these leaves, in
    // the same order (a node's box holds its children's).
    stack_.clear();
    stack_.push_back(root);
    while (!stack_.empty()) {
      const btDbvtNode* node = stack_.back();
      stack_.pop_back();
      if (!Intersect(node->volume, near.box)) continue;
      if (node->isinternal()) {
        stack_.push_back(node->childs[0]);
        stack_.push_back(node->childs[1]);
      } else {
        near.leaves.push_back({node, false});
      }
    }
  }
  ++listed_;
  btOverlappingPairCache& cache = *m_paircache;
  auto* self = static_cast<btBroadphaseProxy*>(proxy);
  for (NearLeaf& still : near.leaves) {
    if (!Intersect(still.node->volume, box)) {
      // The clean-up may drop the pair now.
      still.offered = false;
      continue;
    }
    ++m_newpairs;
    if (still.offered) {
      ++skipped_;
      continue;
    }
    cache.addOverlappingPair(static_cast<btDbvtProxy*>(still.node->data), self);
    still.offered = true;
  }
}

// Bullet's search of the moving tree for one of its leaves, without the
// general pair walk: depth first, a node's second child before its first.
void GameBroadphase::CollideMoving(btDbvtProxy* proxy) {
  const btDbvtNode* leaf = proxy->leaf;
  if (!m_sets[0].m_root) return;
  btOverlappingPairCache& cache = *m_paircache;
  stack_.clear();
  stack_.push_back(m_sets[0].m_root);
  while (!stack_.empty()) {
    const btDbvtNode* node = stack_.back();
    stack_.pop_back();
    if (node == leaf || !Intersect(node->volume, leaf->volume)) continue;
    if (node->isinternal()) {
      stack_.push_back(node->childs[0]);
      stack_.push_back(node->childs[1]);
    } else {
      cache.addOverlappingPair(static_cast<btDbvtProxy*>(node->data), proxy);
      ++m_newpairs;
    }
  }
}

void GameBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (proxy->stage == STAGECOUNT) ++stillVersion_;
  const auto id = static_cast<size_t>(proxy->m_uniqueId);
  if (id < near_.size()) near_[id] = Near{};
  btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
}

void GameBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // The still tree changes here while it is being tidied (after objects
  // joined it) and when objects that did not move for a step join it.
  if (m_fixedleft > 0 || m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) ++stillVersion_;
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void GameBroadphase::resetPool(btDispatcher* dispatcher) {
  ++stillVersion_;
  btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace engine::physics_detail
