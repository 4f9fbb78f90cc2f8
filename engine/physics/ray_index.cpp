/*
 * Sorts the world's collision objects into three places that rays and box queries search: a list
 * of objects with a body, a grid of static mesh triangles and a grid of static boxes. Changes just
 * set flags, and the next query calls Refresh, which runs either Rebuild, ending in Collect, or
 * Collect alone. Cast goes through the list first, then the triangles, then the boxes, with one
 * callback shared by the three. The lists hold raw pointers and do not keep the objects alive.
 */
#include "engine/physics/ray_index.h"

#include "engine/physics/ray_shapes.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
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
  // An index in range is no proof by itself: the section must also own this very object.
  return s.object.get() == o ? &s : nullptr;
}

}  // namespace

// Needs a current grid_, since Live decides whether a section is left to the grid or gets a box;
// Rebuild therefore calls this last. Objects without a broadphase proxy are dropped here, which
// lets the queries read a proxy's box with no null check.
void RayIndex::Collect(btCollisionWorld& world) {
  moving_.clear();
  boxes_.Clear();
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const ObjectInfo* info = InfoOf(o);
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!info || !proxy) continue;
    if (info->body) {
      moving_.push_back(o);
    } else if (!(useGrid_ && GridSection(o, *info) && grid_.Live(o))) {
      boxes_.Add(o, proxy->m_aabbMin, proxy->m_aabbMax, info->layers.layers);
    }
  }
  boxes_.Build();
  movingDirty_ = boxesDirty_ = false;
}

void RayIndex::Rebuild(btCollisionWorld& world) {
  gridObjects_.clear();
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const ObjectInfo* info = InfoOf(o);
    if (!info || !o->getBroadphaseHandle() || info->body) continue;
    if (useGrid_ && GridSection(o, *info)) gridObjects_.push_back(o);
  }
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
  // Refresh compares this with the world's count, so a lone add or remove leads to a rebuild even
  // without Invalidate. One object replaced by another leaves the count equal and needs the flag.
  objectCount_ = objects.size();
  dirty_ = false;
  Collect(world);
}

void RayIndex::Moved(const btCollisionObject* object) {
  // A full build is already due and will read the new place itself.
  if (dirty_) return;
  // A section that moved leaves the grid for the boxes; any other static
  // object that moved takes its new box there.
  if (grid_.Moved(object) != StaticGrid::Place::Same) boxesDirty_ = true;
}

// Appends to `out` without clearing it, unlike MovingNear.
void RayIndex::Overlap(btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                       uint32_t mask, std::vector<const btCollisionObject*>& out) {
  Refresh(world);
  for (const btCollisionObject* o : moving_) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) out.push_back(o);
  }
  boxes_.Overlap(lo, hi, mask, [&out](const btCollisionObject* o) { out.push_back(o); });
}

namespace {

// Whether the segment from..to meets a broadphase box.
struct SegmentTest {
  btVector3 inverse;
  unsigned signs[3];
  btScalar lambdaMax;
  // Distances run along a unit direction, so they are lengths, not fractions. From (0,0,0) to
  // (0,0,10) the inverse is (large, large, 1), the signs are 0 and lambdaMax is 10. A zero
  // component takes the large value in place of a division by zero.
  SegmentTest(const btVector3& from, const btVector3& to) {
    btVector3 dir = to - from;
    dir.normalize();
    for (int k = 0; k < 3; ++k) {
      inverse[k] = dir[k] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[k];
      signs[k] = inverse[k] < 0.0f;
    }
    lambdaMax = dir.dot(to - from);
  }
  bool Meets(const btVector3& from, const btBroadphaseProxy* proxy) const {
    const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
    btScalar tmin = 1.0f;
    return btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax);
  }
};

}  // namespace

void RayIndex::MovingNear(btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                          const void* skip, std::vector<const btCollisionObject*>& out) {
  Refresh(world);
  out.clear();
  for (const btCollisionObject* o : moving_) {
    // InfoOf is not null here, because Collect keeps no object without it.
    if (skip && InfoOf(o)->body == skip) continue;
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) out.push_back(o);
  }
}

void RayIndex::Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                    uint32_t mask, btCollisionWorld::RayResultCallback& callback) {
  Refresh(world);
  Cast(world, from, to, mask, callback, moving_);
}

void RayIndex::Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                    uint32_t mask, btCollisionWorld::RayResultCallback& callback,
                    const std::vector<const btCollisionObject*>& moving) {
  // This renews the index's own list, not one the caller kept from MovingNear, so such a list must
  // not outlive a change in the bodies' objects.
  Refresh(world);
  const SegmentTest segment(from, to);
  for (const btCollisionObject* o : moving) {
    // Nothing can be nearer than fraction 0, so the whole cast ends, grids included. The same test
    // in the lambda below skips just one object.
    if (callback.m_closestHitFraction == 0.0f) return;
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!segment.Meets(from, proxy)) continue;
    if (callback.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
      RayTestObject(from, to, o, callback);
  }
  grid_.Cast(from, to, mask, callback);
  // The limit is passed as a function so that it can be read again after a hit has shortened the
  // ray.
  boxes_.Cast(
      from, to, mask, [&callback] { return callback.m_closestHitFraction; },
      [&](const btCollisionObject* o) {
        if (callback.m_closestHitFraction == 0.0f) return;
        auto* proxy = const_cast<btBroadphaseProxy*>(o->getBroadphaseHandle());
        if (callback.needsCollision(proxy)) RayTestObject(from, to, o, callback);
      });
}

}  // namespace engine::physics_detail
