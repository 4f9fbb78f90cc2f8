#include "engine/physics/ray_index.h"

#include <algorithm>

#include "engine/physics/ray_shapes.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// Hands each leaf the ray's box reaches to the object's own ray test.
struct LeafRays final : btDbvt::ICollide {
  const btVector3* from;
  const btVector3* to;
  btCollisionWorld::RayResultCallback* callback;
  void Process(const btDbvtNode* leaf) override {
    if (callback->m_closestHitFraction == 0.0f) return;
    auto* o = static_cast<btCollisionObject*>(leaf->data);
    if (callback->needsCollision(o->getBroadphaseHandle())) RayTestObject(*from, *to, o, *callback);
  }
};

// Collects the objects of the leaves a box reaches.
struct LeafBoxes final : btDbvt::ICollide {
  std::vector<const btCollisionObject*>* out;
  void Process(const btDbvtNode* leaf) override {
    out->push_back(static_cast<const btCollisionObject*>(leaf->data));
  }
};

}  // namespace

void RayIndex::CollectMoving(btCollisionWorld& world) {
  moving_.clear();
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const ObjectInfo* info = InfoOf(objects[i]);
    if (info && info->body && objects[i]->getBroadphaseHandle()) moving_.push_back(objects[i]);
  }
  movingDirty_ = false;
}

namespace {

// The section a static solid mesh object is, or null.
const MeshSection* GridSection(const btCollisionObject* o, const ObjectInfo& info) {
  if (info.trigger || !info.collider) return nullptr;
  const btCollisionShape* shape = o->getCollisionShape();
  if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
  const int i = shape->getUserIndex();
  const auto& sections = info.collider->sections;
  if (i < 0 || static_cast<size_t>(i) >= sections.size()) return nullptr;
  const MeshSection& s = *sections[static_cast<size_t>(i)];
  return s.object.get() == o ? &s : nullptr;
}

}  // namespace

void RayIndex::InsertStatic(const btCollisionObject* o) {
  const ObjectInfo* info = InfoOf(o);
  const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  LayerTree* tree = nullptr;
  for (LayerTree& t : trees_)
    if (t.layers == info->layers.layers) tree = &t;
  if (!tree) {
    trees_.push_back({info->layers.layers, std::make_unique<btDbvt>()});
    tree = &trees_.back();
  }
  btDbvtNode* leaf = tree->tree->insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax),
                                        const_cast<btCollisionObject*>(o));
  leaves_[o] = {tree->tree.get(), leaf};
  allLeaves_[o] = all_.tree->insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax),
                                    const_cast<btCollisionObject*>(o));
  all_.layers |= info->layers.layers;
}

void RayIndex::Rebuild(btCollisionWorld& world) {
  trees_.clear();
  moving_.clear();
  leaves_.clear();
  all_.layers = 0;
  all_.tree = std::make_unique<btDbvt>();
  allLeaves_.clear();
  gridObjects_.clear();
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const ObjectInfo* info = InfoOf(o);
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!info || !proxy) continue;
    if (info->body) {
      moving_.push_back(o);
    } else if (useGrid_ && GridSection(o, *info)) {
      gridObjects_.push_back(o);
    } else {
      InsertStatic(o);
    }
  }
  for (LayerTree& t : trees_) t.tree->optimizeTopDown();
  all_.tree->optimizeTopDown();
  // The grid is made again only when its sections changed (a body that came
  // or went does not touch it).
  if (dirty_ || !grid_.Holds(gridObjects_)) {
    grid_.Clear();
    for (const btCollisionObject* o : gridObjects_) {
      const MeshSection& s = *GridSection(o, *InfoOf(o));
      grid_.Add(o, &s.info, s.vertices, s.indices);
    }
    grid_.Build();
  }
  objectCount_ = objects.size();
  dirty_ = movingDirty_ = false;
}

void RayIndex::Moved(const btCollisionObject* object) {
  if (dirty_) return;
  switch (grid_.Moved(object)) {
    case StaticGrid::Place::Same:
      return;
    case StaticGrid::Place::Left:
      // Tested on its own from now on, where it is.
      InsertStatic(object);
      return;
    case StaticGrid::Place::NotIn:
      break;
  }
  auto it = leaves_.find(object);
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  if (it == leaves_.end() || !proxy) {
    dirty_ = true;
    return;
  }
  btDbvtVolume box = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
  it->second.tree->update(it->second.node, box);
  box = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
  all_.tree->update(allLeaves_.at(object), box);
}

void RayIndex::Overlap(btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                       uint32_t mask, std::vector<const btCollisionObject*>& out) {
  Refresh(world);
  for (const btCollisionObject* o : moving_) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) out.push_back(o);
  }
  LeafBoxes leaves;
  leaves.out = &out;
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  if ((all_.layers & mask) == all_.layers) {
    all_.tree->collideTVNoStackAlloc(all_.tree->m_root, box, stack_, leaves);
    return;
  }
  for (const LayerTree& t : trees_)
    if (t.layers & mask) t.tree->collideTVNoStackAlloc(t.tree->m_root, box, stack_, leaves);
}

namespace {

// A ray set up as btDbvtBroadphase::rayTest sets it up.
struct RaySetup {
  btVector3 inverse;
  unsigned signs[3];
  btScalar lambdaMax;
  void Set(const btVector3& from, const btVector3& to) {
    btVector3 dir = to - from;
    dir.normalize();
    for (int k = 0; k < 3; ++k) {
      inverse[k] = dir[k] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[k];
      signs[k] = inverse[k] < 0.0f;
    }
    lambdaMax = dir.dot(to - from);
  }
  bool MeetsBox(const btVector3& from, const btBroadphaseProxy* proxy) const {
    const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
    btScalar tmin = 1.0f;
    return btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax);
  }
};

}  // namespace

void RayIndex::Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                    uint32_t mask, btCollisionWorld::RayResultCallback& callback) {
  Refresh(world);
  RaySetup ray;
  ray.Set(from, to);
  for (const btCollisionObject* o : moving_) {
    if (callback.m_closestHitFraction == 0.0f) return;
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!ray.MeetsBox(from, proxy)) continue;
    if (callback.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
      RayTestObject(from, to, o, callback);
  }
  CastStatic(from, to, ray.inverse, ray.signs, ray.lambdaMax, mask, callback);
}

void RayIndex::CastStatic(const btVector3& from, const btVector3& to, const btVector3& inverse,
                          unsigned signs[3], btScalar lambdaMax, uint32_t mask,
                          btCollisionWorld::RayResultCallback& callback) {
  grid_.Cast(from, to, mask, callback);
  LeafRays leaves;
  leaves.from = &from;
  leaves.to = &to;
  leaves.callback = &callback;
  const btVector3 zero(0, 0, 0);
  if ((all_.layers & mask) == all_.layers) {
    all_.tree->rayTestInternal(all_.tree->m_root, from, to, inverse, signs, lambdaMax, zero, zero,
                               stack_, leaves);
    return;
  }
  for (const LayerTree& t : trees_) {
    if (!(t.layers & mask)) continue;
    t.tree->rayTestInternal(t.tree->m_root, from, to, inverse, signs, lambdaMax, zero, zero, stack_,
                            leaves);
  }
}

}  // namespace engine::physics_detail
