#pragma once
// What world ray casts and the wheels' box query look at (private to the
// physics module). The triangles of static solid mesh sections are in one
// grid (static_grid.h), which world rays walk and the wheels read
// directly; the other static objects (barriers, triggers, moved sections)
// are in a grid of their boxes (static_boxes.h); objects moving with a
// body are few and tested in a list with their broadphase boxes. A section
// that moves leaves the static grid for the boxes until the next build.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/static_boxes.h"
#include "engine/physics/static_grid.h"

namespace engine::physics_detail {

class RayIndex {
 public:
  // Something static was added, removed or changed its layer.
  void Invalidate() { dirty_ = true; }
  // An object moving with a body came or went (only the list is made again).
  void InvalidateMoving() { movingDirty_ = true; }
  // A static object was placed again (its broadphase box is already
  // updated).
  void Moved(const btCollisionObject* object);

  // Whether static mesh sections go into the grid (the default) or, like
  // other static objects, into the boxes. Set before first use.
  void UseGrid(bool on) { useGrid_ = on; }

  // Brings the grids and the list up to date (done by every query too).
  void Prepare(btCollisionWorld& world) { Refresh(world); }

  // Appends every static object on a layer in `mask` whose box overlaps
  // lo..hi, and every object moving with a body whose box does, leaving
  // out the sections in the grid: see grid().
  void Overlap(btCollisionWorld& world, const btVector3& lo, const btVector3& hi, uint32_t mask,
               std::vector<const btCollisionObject*>& out);

  // Every object on a layer in `mask` whose box the ray crosses (objects
  // moving with a body whatever their layer: their parts are checked one
  // by one), each passed to RayTestObject when the callback's
  // needsCollision agrees.
  void Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to, uint32_t mask,
            btCollisionWorld::RayResultCallback& callback);
  // As Cast, with the objects moving with a body taken from `moving`
  // instead of all of them: a list from MovingNear for a box holding the
  // whole ray (several rays from one spot share one list).
  void Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to, uint32_t mask,
            btCollisionWorld::RayResultCallback& callback,
            const std::vector<const btCollisionObject*>& moving);
  // The objects moving with a body whose broadphase boxes meet lo..hi, in
  // the order Cast tests them, leaving out those of the object info's body
  // `skip` (null: none).
  void MovingNear(btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                  const void* skip, std::vector<const btCollisionObject*>& out);
  // The static mesh sections that Overlap leaves out, as of the last
  // Prepare or query.
  StaticGrid& grid() { return grid_; }
  const StaticBoxes& boxes() const { return boxes_; }

 private:
  void Rebuild(btCollisionWorld& world);
  void Refresh(btCollisionWorld& world) {
    if (dirty_ || objectCount_ != world.getNumCollisionObjects()) {
      Rebuild(world);
      return;
    }
    if (movingDirty_ || boxesDirty_) Collect(world);
  }
  // The moving list and the static boxes, from the world's objects.
  void Collect(btCollisionWorld& world);

  bool dirty_ = true;
  bool useGrid_ = true;
  bool movingDirty_ = true;
  bool boxesDirty_ = true;
  int objectCount_ = -1;  // the world's count at the last build
  std::vector<const btCollisionObject*> moving_;
  StaticBoxes boxes_;
  StaticGrid grid_;
  std::vector<const btCollisionObject*> gridObjects_;  // scratch of Rebuild
};

}  // namespace engine::physics_detail
