/*
 * Carries out a body's calls on the Bullet body in its record, which exists while the physics
 * world has taken the body in. Without one, velocities are kept in the pending fields and poses
 * come from the transform. Calls that depend on colliders, mass or centre of mass go through Ready
 * first, so they see the game's latest changes without waiting for a step. Bullet's pose has its
 * origin at the centre of mass, while position and SetPosition speak of the root, so the two must
 * not be mixed.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace engine {

using physics_detail::Access;
using physics_detail::BodyRecord;

namespace {

// A record may stand without a Bullet body, so both are checked before use.
bool Usable(const BodyRecord* b) { return b && b->body; }

// The body with everything the game changed since the last step taken in
// (new colliders, mass), for calls that act at once.
BodyRecord* Ready(BodyRecord* b) {
  // Callers get null here and test the result again with Usable or Pushable, so no separate check
  // is needed before the call.
  if (!Usable(b)) return nullptr;
  physics_detail::WorldImpl& w = *b->world;
  if (w.structureDirty || w.attachmentDirty) w.SyncStructure();
  w.ApplyBodySettings(*b, w.lastDt);
  return b;
}

// Forces reach only simulated, non-kinematic bodies.
bool Pushable(const BodyRecord* b) { return Usable(b) && !b->kinematic; }

// Vec3::IsFinite, inline for the per-force loop.
bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The record shows that the world still knows this body; without one there is nothing to take out.
Rigidbody::~Rigidbody() {
  if (auto* rec = *record_) rec->world->RemoveBody(*this);
}

// In a scene that is not running this adds nothing. The first body enabled in a running one also
// creates the physics world, through Of.
void Rigidbody::OnEnable() {
  Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
  if (!scene || !scene->running()) return;
  PhysicsWorld::Of(*scene).impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
  // The velocities have to be read before RemoveBody, while the record is still there. Afterwards
  // velocity() and angularVelocity() answer with these saved values.
  if (auto* rec = *record_) {
    *pendingVelocity_ = bt::FromBt(rec->body->getLinearVelocity());
    *pendingAngularVelocity_ = bt::FromBt(rec->body->getAngularVelocity());
    rec->world->RemoveBody(*this);
  }
}

Vector3 Rigidbody::velocity() const {
  const BodyRecord* b = *record_;
  return Usable(b) ? bt::FromBt(b->body->getLinearVelocity()) : *pendingVelocity_;
}

// A value that is not finite is ignored and the old velocity stays. Before the body exists the
// value is kept as pending.
void Rigidbody::SetVelocity(const Vector3& v) {
  if (!Vec3::IsFinite(v)) return;
  BodyRecord* b = *record_;
  if (!Usable(b)) {
    *pendingVelocity_ = v;
    return;
  }
  b->body->setLinearVelocity(bt::ToBt(v));
  // Setting zero does not wake a sleeping body, so code that writes zero again and again lets it
  // rest.
  if (Pushable(b) && v != Vec3::zero) b->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  const BodyRecord* b = *record_;
  return Usable(b) ? bt::FromBt(b->body->getAngularVelocity()) : *pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (!Vec3::IsFinite(w)) return;
  BodyRecord* b = *record_;
  if (!Usable(b)) {
    *pendingAngularVelocity_ = w;
    return;
  }
  b->body->setAngularVelocity(bt::ToBt(w));
  if (Pushable(b) && w != Vec3::zero) b->body->activate(true);
}

// A custom centre is returned as it was set. Otherwise the record's offset, which includes the
// root's scale, is divided by that scale: an offset of 1 at scale 2 gives 0.5 local. An axis with
// zero scale gives 0. The const_cast is there because Ready may sync the world even for a getter.
Vector3 Rigidbody::centerOfMass() const {
  if (customCenterOfMass_) return centerOfMass_;
  const BodyRecord* b = Ready(const_cast<BodyRecord*>(*record_));
  if (!Usable(b)) return Vec3::zero;
  const Vector3 s = b->rootScale;
  auto div = [](float a, float d) { return d != 0.0f ? a / d : 0.0f; };
  return {div(b->comOffset.x, s.x), div(b->comOffset.y, s.y), div(b->comOffset.z, s.z)};
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  if (!Vec3::IsFinite(local)) return;
  centerOfMass_ = local;
  customCenterOfMass_ = true;
  BodyRecord* b = Ready(*record_);
  // The centre is shifted at once only when the compound is up to date; otherwise just the stored
  // value changes here. With local 0.5 and scale 2 the wanted offset is 1, and an equal offset
  // costs no shift.
  if (Usable(b) && b->compound && !b->shapeDirty) {
    const Vector3 wanted = local * b->rootScale;
    if (wanted != b->comOffset) b->world->ShiftCenterOfMass(*b, wanted);
  }
}

// The body leaves the world and both dirty flags are set, so the next Ready runs SyncStructure.
// centerOfMass_ keeps its old value, which is not read while the custom flag is off.
void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  if (BodyRecord* b = *record_) {
    b->world->RemoveFromWorld(*b);
    b->shapeDirty = true;
    b->world->structureDirty = true;
  }
}

Vector3 Rigidbody::worldCenterOfMass() const {
  const BodyRecord* b = Ready(const_cast<BodyRecord*>(*record_));
  if (Usable(b)) return bt::FromBt(b->body->getWorldTransform().getOrigin());
  return transform()->TransformPoint(customCenterOfMass_ ? centerOfMass_ : Vec3::zero);
}

// unitInertia is the inertia for a mass of 1, scaled here by the component's mass; a negative mass
// counts as 0. Without a body the estimate is a tenth of the mass, so 1200 gives 120.
Vector3 Rigidbody::inertiaTensor() const {
  const BodyRecord* b = Ready(const_cast<BodyRecord*>(*record_));
  const float m = mass > 0.0f ? mass : 0.0f;
  return Usable(b) ? b->unitInertia * m : Vector3(0.1f * m);
}

// Force adds to Bullet's total for the coming step, while Impulse and VelocityChange alter the
// velocity at once. On a mass of 50, an impulse of 100 and a velocity change of 2 both add 2.
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  BodyRecord* b = Ready(*record_);
  if (!Pushable(b) || !Vec3::IsFinite(f)) return;
  btRigidBody& body = *b->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(bt::ToBt(f));
      break;
    case ForceMode::Acceleration:
      // Summed in the record as an acceleration, so no mass enters here.
      b->pendingAcceleration += f;
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(bt::ToBt(f));
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + bt::ToBt(f));
      break;
  }
  if (f != Vec3::zero) body.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
  AddForce(rotation() * f, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& point, ForceMode mode) {
  BodyRecord* b = Ready(*record_);
  if (!Pushable(b) || !Vec3::IsFinite(f) || !Vec3::IsFinite(point)) return;
  btRigidBody& body = *b->body;
  // The lever arm from the centre of mass, in world axes; Bullet derives the turning part from it.
  const btVector3 rel = bt::ToBt(point) - body.getWorldTransform().getOrigin();
  // The two modes that ignore mass are multiplied by it, because Bullet divides by it again. An
  // acceleration of 2 on a mass of 50 goes in as a force of 100, directly and not through
  // pendingAcceleration as in AddForce.
  const float m = b->mass > 0.0f ? b->mass : 1.0f;
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(bt::ToBt(f), rel);
      break;
    case ForceMode::Acceleration:
      body.applyForce(bt::ToBt(f * m), rel);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(bt::ToBt(f), rel);
      break;
    case ForceMode::VelocityChange:
      body.applyImpulse(bt::ToBt(f * m), rel);
      break;
  }
  if (f != Vec3::zero) body.activate(true);
}

// Works as AddForceAtPosition in Force mode for each pair, with Ready run once for the whole
// batch. A pair with a value that is not finite is skipped and the rest still apply.
void Rigidbody::AddForcesAtPositions(const Vector3* forces, const Vector3* points, int count) {
  if (count <= 0) return;
  BodyRecord* b = Ready(*record_);
  if (!Pushable(b)) return;
  btRigidBody& body = *b->body;
  // Waking is the same once as after each force.
  bool wake = false;
  for (int i = 0; i < count; ++i) {
    const Vector3& f = forces[i];
    const Vector3& point = points[i];
    if (!Finite(f) || !Finite(point)) continue;
    body.applyForce(bt::ToBt(f), bt::ToBt(point) - body.getWorldTransform().getOrigin());
    wake |= f != Vec3::zero;
  }
  if (wake) body.activate(true);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
  BodyRecord* b = Ready(*record_);
  if (!Pushable(b) || !Vec3::IsFinite(t)) return;
  btRigidBody& body = *b->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(bt::ToBt(t));
      break;
    case ForceMode::Acceleration:
      // Kept in the record, so the inertia is not needed here; Impulse below does go through
      // Bullet's inverse inertia.
      b->pendingAngularAcceleration += t;
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(bt::ToBt(t));
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + bt::ToBt(t));
      break;
  }
  if (t != Vec3::zero) body.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
  AddTorque(rotation() * t, mode);
}

// Linear velocity plus spin times lever arm: moving at (0,0,10) with spin (0,1,0), a point at
// (1,0,0) from the centre of mass moves at (0,0,9). Without a body the pending spin is left out.
Vector3 Rigidbody::GetPointVelocity(const Vector3& point) const {
  const BodyRecord* b = Ready(const_cast<BodyRecord*>(*record_));
  if (!Usable(b)) return *pendingVelocity_;
  const btRigidBody& body = *b->body;
  return bt::FromBt(
      body.getVelocityInLocalPoint(bt::ToBt(point) - body.getWorldTransform().getOrigin()));
}

void Rigidbody::SetPosition(const Vector3& p) {
  if (!Vec3::IsFinite(p)) return;
  const Quaternion q = rotation();
  transform()->SetPosition(p);
  BodyRecord* b = *record_;
  if (!Usable(b)) return;
  b->SetRootPose(p, q, true);
  // The body already holds this pose, so the transform's change is marked as dealt with.
  transform()->hasChanged = false;
  // Queries read the broadphase box directly, so without this a ray cast before the next step
  // would look for the body at its old place.
  if (b->inWorld) b->world->world.updateSingleAabb(b->body.get());
}

void Rigidbody::SetRotation(const Quaternion& q) {
  if (!Quat::IsFinite(q)) return;
  // The root's position is kept, so the body turns about its root and an off-centre centre of mass
  // swings round it.
  const Vector3 p = position();
  transform()->SetRotation(q);
  BodyRecord* b = *record_;
  if (!Usable(b)) return;
  b->SetRootPose(p, q, true);
  transform()->hasChanged = false;
  if (b->inWorld) b->world->world.updateSingleAabb(b->body.get());
}

Vector3 Rigidbody::position() const {
  const BodyRecord* b = *record_;
  return Usable(b) ? bt::FromBt(b->RootPose().getOrigin()) : transform()->position();
}

// The body's frame is shifted from the root but not turned, so its rotation needs no correction,
// unlike position.
Quaternion Rigidbody::rotation() const {
  const BodyRecord* b = *record_;
  return Usable(b) ? bt::FromBt(b->body->getWorldTransform().getRotation())
                   : transform()->rotation();
}

bool Rigidbody::IsSleeping() const {
  const BodyRecord* b = *record_;
  return Usable(b) && b->inWorld && b->body->getActivationState() == ISLAND_SLEEPING;
}

// Velocities and Bullet's summed forces are cleared first, so that they do not set the body moving
// again when it wakes.
void Rigidbody::Sleep() {
  BodyRecord* b = *record_;
  if (!Pushable(b)) return;
  b->body->setLinearVelocity(btVector3(0, 0, 0));
  b->body->setAngularVelocity(btVector3(0, 0, 0));
  b->body->clearForces();
  b->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  BodyRecord* b = *record_;
  if (Pushable(b)) b->body->activate(true);
}

}  // namespace engine
