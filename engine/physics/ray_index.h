#pragma once
// The objects that world ray casts look at, kept apart by layer (private to
// the physics module). Bullet's broadphase keeps every object in one tree,
// so a ray that leaves out the "Ground" layer still walks past every road,
// kerb and ground section along it before the layer filter turns them
// away. Here objects that do not move with a body sit in one tree per
// layer, built when the world's static objects change; objects moving with
// a body are few and tested in a list with their broadphase boxes. The
// triangles of static solid meshes are not in the trees but in one grid
// (static_grid.h), which world rays walk and the wheels read directly; a
// section that moves leaves the grid for the trees until the next build.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/static_grid.h"

namespace engine::physics_detail {

class RayIndex {
 public:
  // Something static was added, removed or changed its layer.
  void Invalidate() { dirty_ = true; }
  // An object moving with a body came or went (only the list is made again).
  void InvalidateMoving() { movingDirty_ = true; }
  // A static object moved: its box follows (its broadphase box is already
  // updated).
  void Moved(const btCollisionObject* object);

  // Whether static mesh sections go into the grid (the default) or, like
  // other static objects, into the per-layer trees. Set before first use.
  void UseGrid(bool on) { useGrid_ = on; }

  // Brings the trees and the grid up to date (done by every query too).
  void Prepare(btCollisionWorld& world) { Refresh(world); }

  // Appends every object on a layer in `mask` whose box overlaps lo..hi
  // (objects moving with a body: every one whose box overlaps), leaving out
  // the sections in the grid: see grid().
  void Overlap(btCollisionWorld& world, const btVector3& lo, const btVector3& hi, uint32_t mask,
               std::vector<const btCollisionObject*>& out);

  // Every object on a layer in `mask` whose box the ray crosses, each
  // passed to RayTestObject when the callback's needsCollision agrees.
  void Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to, uint32_t mask,
            btCollisionWorld::RayResultCallback& callback);
  // The static mesh sections that Overlap leaves out, as of the last
  // Prepare or query.
  StaticGrid& grid() { return grid_; }

 private:
  struct LayerTree {
    uint32_t layers = 0;
    std::unique_ptr<btDbvt> tree;
  };
  void Rebuild(btCollisionWorld& world);
  void Refresh(btCollisionWorld& world) {
    if (dirty_ || objectCount_ != world.getNumCollisionObjects()) {
      Rebuild(world);
    } else if (movingDirty_) {
      CollectMoving(world);
    }
  }
  void CollectMoving(btCollisionWorld& world);
  // The static part of Cast (the grid and the trees), set up as Cast does.
  void CastStatic(const btVector3& from, const btVector3& to, const btVector3& inverse,
                  unsigned signs[3], btScalar lambdaMax, uint32_t mask,
                  btCollisionWorld::RayResultCallback& callback);
  void InsertStatic(const btCollisionObject* o);

  bool dirty_ = true;
  bool useGrid_ = true;
  bool movingDirty_ = true;
  int objectCount_ = -1;  // the world's count at the last build
  std::vector<LayerTree> trees_;
  // Every static object in one tree too, for a mask that takes in every
  // layer there is (one walk instead of one per layer).
  LayerTree all_;
  std::vector<const btCollisionObject*> moving_;
  struct Leaf {
    btDbvt* tree;
    btDbvtNode* node;
  };
  std::unordered_map<const btCollisionObject*, Leaf> leaves_;
  std::unordered_map<const btCollisionObject*, btDbvtNode*> allLeaves_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
  StaticGrid grid_;
  std::vector<const btCollisionObject*> gridObjects_;  // scratch of Rebuild
};

}  // namespace engine::physics_detail
