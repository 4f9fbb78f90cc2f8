/*
 * Runs a scene's Bullet world and keeps a record for each registered body, collider and wheel. The
 * add and remove calls keep each component's record pointer in agreement with the owning lists,
 * and most raise dirty flags for a later sync. Step then syncs, applies wheels and pending
 * accelerations, runs Bullet once, writes the result back and delivers contacts. The
 * GameDynamicsWorld overrides run inside that Bullet step.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/compound_mesh_contacts.h"
#include "engine/physics/physics.h"
#include "engine/physics/triangle_contacts.h"
#include "engine/physics/trigger_contacts.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/scene_manager.h"

namespace engine {

using physics_detail::Access;
using physics_detail::WorldImpl;

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<WorldImpl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Active() {
  Scene* scene = SceneManager::GetActiveScene();
  return scene ? scene->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }

// The scene's colliders and the grid of static triangles are made while
// it loads (a track's take tens of milliseconds), not in its
// first step.
void PhysicsWorld::OnSceneStarted() {
  // Must come first: Prepare is handed the Bullet world, which has to hold the scene's colliders
  // by then.
  impl_->SyncStructure();
  impl_->rayIndex.Prepare(impl_->world);
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::collisionObjectCount() const { return impl_->world.getNumCollisionObjects(); }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

namespace physics_detail {

void GameDynamicsWorld::integrateTransforms(btScalar timeStep) {
  // Bullet moves the bodies with the velocities the solver left; clamp the
  // spin first so a body never turns faster than its limit.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    const ObjectInfo* info = InfoOf(body);
    if (!info || !info->body || !body->isActive() || body->isStaticOrKinematicObject()) continue;
    Rigidbody* rb = info->body->rb;
    // A negative limit counts as 0 and stops the spin. With a limit of 7, a spin of length 10 is
    // scaled by 0.7: same axis, length 7.
    const float limit = std::max(0.0f, rb->maxAngularVelocity);
    const btVector3 w = body->getAngularVelocity();
    const float len = w.length();
    if (len > limit) body->setAngularVelocity(len > 0.0f ? w * (limit / len) : btVector3(0, 0, 0));
  }
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

void GameDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  // Sweeping matters only when a body has a CCD threshold, so Bullet's pass is skipped otherwise.
  // Manifolds left from the last step still force it, because that pass is what releases them.
  bool swept = m_predictiveManifolds.size() > 0;
  for (int i = 0; !swept && i < m_nonStaticRigidBodies.size(); ++i)
    swept = m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0);
  if (swept) {
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    return;
  }
  // This is all that Bullet's pass would leave behind on a body without a threshold.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
}

WorldImpl::WorldImpl(Scene& s)
    : scene(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
  // Several contact points per touch from the start (not one a step), so a
  // box sliding over triangles stays on its face.
  config.setConvexConvexMultipointIterations(3, 3);
  // Sets Bullet's global callbacks, which all worlds share; each world installs the same
  // functions, so repeating it changes nothing.
  InstallCallbacks();
  const PhysicsPieces pieces = Physics::pieces;
  if (pieces.boxTriangleContacts) {
    InstallBoxTriangleContacts(dispatcher);
    InstallCompoundMeshContacts(dispatcher);
  }
  if (pieces.triggerContacts) InstallTriggerContacts(dispatcher);
  rayIndex.UseGrid(pieces.staticGrid);
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Bullet then refreshes the boxes of active objects only; anything moved while inactive needs
  // its own box update.
  world.setForceUpdateAllAabbs(false);
  // Penetration is pushed out through separate velocities, so parting two bodies does not leave
  // them with extra speed.
  world.getSolverInfo().m_splitImpulse = 1;
  gravity = Physics::gravity;
  world.setGravity(bt::ToBt(gravity));
  matrixVersion = layer_matrix::Version();
}

namespace {

// Whether the broadphase has room for one more object (else warns once).
bool HasRoom(WorldImpl& w) {
  // Counts the objects in the world now, so removing one makes room again.
  if (w.world.getNumCollisionObjects() < WorldImpl::kMaxObjects) return true;
  if (!w.fullWarned)
    Log::Warning("Physics: the world holds " + std::to_string(WorldImpl::kMaxObjects) +
                 " objects, as many as it can; more colliders are left out");
  w.fullWarned = true;
  return false;
}

}  // namespace

bool WorldImpl::Admit(btCollisionObject* o, int group, int mask) {
  if (!HasRoom(*this)) return false;
  world.addCollisionObject(o, group, mask);
  // The sweep-and-prune broadphase keeps a new object's box only from its
  // first update (queries read it).
  world.updateSingleAabb(o);
  return true;
}

bool WorldImpl::Admit(btRigidBody* body, int group, int mask) {
  if (!HasRoom(*this)) return false;
  world.addRigidBody(body, group, mask);
  world.updateSingleAabb(body);
  return true;
}

WorldImpl::~WorldImpl() {
  // Components that outlive the world (torn down out of order) must not
  // reach back into it.
  for (auto& w : wheels)
    if (w->wheel) Access::Record(*w->wheel) = nullptr;
  // The Bullet world is a member, so it is still alive here while objects are taken out of it.
  for (auto& c : colliders) {
    if (c->collider) Access::Record(*c->collider) = nullptr;
    DestroyColliderObjects(*c);
  }
  for (auto& b : bodies) {
    if (b->rb) Access::Record(*b->rb) = nullptr;
    RemoveFromWorld(*b);
  }
}

void WorldImpl::AddBody(Rigidbody& rb) {
  if (Access::Record(rb)) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->world = this;
  rec->rb = &rb;
  rec->transform = rb.transform();
  rec->ref = Ref<Rigidbody>(&rb);
  rec->id = nextId++;
  rec->info.body = rec.get();
  Access::Record(rb) = rec.get();
  // Needs rec, which is empty once moved into the list. The record itself stays at the same
  // address, so the raw pointers to it remain valid.
  CreateBody(*rec);
  bodies.push_back(std::move(rec));
  attachmentDirty = structureDirty = bodyOrderDirty = true;
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  BodyRecord* rec = Access::Record(rb);
  if (!rec) return;
  Access::Record(rb) = nullptr;
  // Wheel and collider records outlive this one, so each must drop its pointer before the erase
  // below frees it.
  for (WheelRecord* w : rec->wheels) w->body = nullptr;
  // Colliders that moved with it leave the world with the body's compound
  // and come back as static parts at the next sync.
  RemoveFromWorld(*rec);
  for (ColliderRecord* c : rec->children) {
    DestroyColliderObjects(*c);
    c->body = nullptr;
  }
  for (ColliderRecord* c : rec->triggers) {
    DestroyColliderObjects(*c);
    c->body = nullptr;
  }
  auto it = std::find_if(bodies.begin(), bodies.end(),
                         [&](const std::unique_ptr<BodyRecord>& p) { return p.get() == rec; });
  bodies.erase(it);
  attachmentDirty = structureDirty = bodyOrderDirty = true;
}

void WorldImpl::AddCollider(Collider& c) {
  if (Access::Record(c)) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->world = this;
  rec->collider = &c;
  rec->transform = c.transform();
  rec->owner = c.gameObject();
  rec->ref = Ref<Collider>(&c);
  rec->id = nextId++;
  Access::Record(c) = rec.get();
  colliders.push_back(std::move(rec));
  attachmentDirty = structureDirty = true;
}

void WorldImpl::RemoveCollider(Collider& c) {
  ColliderRecord* rec = Access::Record(c);
  if (!rec) return;
  Access::Record(c) = nullptr;
  // Whatever may still refer to the record lets go of it first, because the erase below frees it.
  contacts.Forget(*rec);
  Attach(*rec, nullptr);
  DestroyColliderObjects(*rec);
  auto it = std::find_if(colliders.begin(), colliders.end(),
                         [&](const std::unique_ptr<ColliderRecord>& p) { return p.get() == rec; });
  colliders.erase(it);
  structureDirty = true;
}

void WorldImpl::AddWheel(WheelCollider& w) {
  if (Access::Record(w)) return;
  auto rec = std::make_unique<WheelRecord>();
  rec->world = this;
  rec->wheel = &w;
  rec->transform = w.transform();
  Access::Record(w) = rec.get();
  wheels.push_back(std::move(rec));
  attachmentDirty = structureDirty = true;
}

void WorldImpl::RemoveWheel(WheelCollider& w) {
  WheelRecord* rec = Access::Record(w);
  if (!rec) return;
  Access::Record(w) = nullptr;
  Attach(*rec, nullptr);
  auto it = std::find_if(wheels.begin(), wheels.end(),
                         [&](const std::unique_ptr<WheelRecord>& p) { return p.get() == rec; });
  wheels.erase(it);
}

void WorldImpl::Step(float dt) {
  // Written this way round so that a NaN dt is turned away as well as zero and negative ones.
  if (!(dt > 0.0f)) return;
  lastDt = dt;
  Sync(dt);
  for (auto& b : bodies)
    if (!b->wheels.empty() && b->inWorld && !b->kinematic) UpdateWheels(*b, dt);
  for (auto& b : bodies) {
    btRigidBody* body = b->body.get();
    // Kinematic bodies and those outside the world take no accelerations here, but their velocity
    // is still recorded, so each record needs a btRigidBody.
    if (!b->inWorld || b->kinematic) {
      b->preStepVelocity = bt::FromBt(body->getLinearVelocity());
      continue;
    }
    if (b->pendingAcceleration != Vec3::zero || b->pendingAngularAcceleration != Vec3::zero) {
      // An acceleration of 10 over a 0.02 s step adds 0.2 to the velocity. It is cleared
      // afterwards, so it acts for one step.
      body->setLinearVelocity(body->getLinearVelocity() + bt::ToBt(b->pendingAcceleration * dt));
      body->setAngularVelocity(body->getAngularVelocity() +
                               bt::ToBt(b->pendingAngularAcceleration * dt));
      b->pendingAcceleration = b->pendingAngularAcceleration = Vec3::zero;
    }
    // Taken after the accelerations and before the solver, so it holds the velocity the body
    // brings into its contacts.
    b->preStepVelocity = bt::FromBt(body->getLinearVelocity());
  }
  // Zero substeps makes Bullet take a single step of dt, with no leftover time carried over.
  world.stepSimulation(dt, 0, dt);
  ++steps;
  WriteBack();
  contacts.Collect(*this);
  contacts.Deliver();
}

}  // namespace physics_detail
}  // namespace engine
