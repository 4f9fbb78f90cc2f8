// Rigid bodies in the Bullet world: the compound of a body's colliders, its
// centre of mass and inertia, and its settings.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// Ties a scene body, whose pose is that of its root object, to a Bullet body, whose origin is the
// centre of mass; comOffset is the link every pose conversion goes through. CreateBody starts with
// an empty shape and marks the record dirty. RebuildBody then takes the body out of the world,
// packs its solid colliders into a compound, derives offset and inertia, applies the settings and
// puts it back. ApplyBodySettings compares the component with the values last stored in the
// record, so unchanged settings cost little.
constexpr float kMinMass = 1e-4f;
constexpr float kComTolerance = 1e-5f;  // m; smaller moves of the centre are ignored

float Damping(float drag, float dt) {
  // Bullet scales velocity by (1 - d)^dt; the game's drag scales it by
  // 1 / (1 + drag * dt) per step.
  if (!(drag > 0.0f)) return 0.0f;
  const float perStep = 1.0f / (1.0f + drag * dt);
  // Raising to 1/dt cancels Bullet's own power of dt. With drag 1 and dt 0.02, perStep is 0.9804,
  // its 50th power 0.3715 and the result 0.6285; Bullet's 0.3715^0.02 gives 0.9804 back.
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// NaN and infinity become 1 kg, zero and negative masses kMinMass, so a dynamic body never gets
// mass 0, which Bullet takes as immovable.
float SafeMass(float m) { return std::isfinite(m) ? std::max(m, kMinMass) : 1.0f; }

}  // namespace

btTransform BodyRecord::RootPose() const {
  const btTransform& t = body->getWorldTransform();
  return btTransform(t.getRotation(), t.getOrigin() - t.getBasis() * bt::ToBt(comOffset));
}

// Inverse of RootPose. It reads comOffset, so a new offset must be stored before the call.
void BodyRecord::SetRootPose(const Vector3& p, const Quaternion& q, bool teleport) {
  const Quaternion r = Quat::Normalize(q);
  const btTransform t(bt::ToBt(r), bt::ToBt(p + r * comOffset));
  body->setWorldTransform(t);
  if (teleport) body->setInterpolationWorldTransform(t);
  if (inWorld && !kinematic) body->activate(true);
}

void WorldImpl::CreateBody(BodyRecord& b) {
  b.empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo ci(SafeMass(b.rb->mass), nullptr, b.empty.get(),
                                              bt::ToBt(b.unitInertia * SafeMass(b.rb->mass)));
  b.body = std::make_unique<btRigidBody>(ci);
  b.body->setUserPointer(&b.info);
  b.body->setSleepingThresholds(0.1f, 0.1f);
  // Without this flag Bullet overwrites the body's own gravity with the world's when the body is
  // added.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->setCollisionFlags(b.body->getCollisionFlags() |
                            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  const Transform* t = b.transform;
  b.rootScale = glm::abs(t->lossyScale());
  b.SetRootPose(t->position(), t->rotation(), true);
  b.body->setLinearVelocity(bt::ToBt(Access::PendingVelocity(*b.rb)));
  b.body->setAngularVelocity(bt::ToBt(Access::PendingAngularVelocity(*b.rb)));
  int depth = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
  b.depth = depth;
  b.shapeDirty = true;
}

void WorldImpl::AddToWorld(BodyRecord& b) {
  if (b.inWorld) return;
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // When the broadphase is full, inWorld stays false and a later call tries again.
  if (!Admit(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter)) return;
  if (b.kinematic) {
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    // Bullet's setActivationState refuses to leave DISABLE_DEACTIVATION, so a body that was
    // kinematic needs the forced call to be able to sleep again.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.setGravity(b.gravityApplied);
  b.inWorld = true;
  rayIndex.InvalidateMoving();
}

void WorldImpl::RemoveFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  world.removeRigidBody(b.body.get());
  b.inWorld = false;
  rayIndex.InvalidateMoving();
}

void WorldImpl::RefreshBodyLayers(BodyRecord& b) {
  uint32_t layers = 0;
  // The body collides as one object, so its mask is the union of its children's layers.
  for (const ColliderRecord* c : b.children) layers |= Layers::Mask(c->layer);
  const layer_matrix::LayerSet set = layer_matrix::MakeSet(layers, false);
  const bool changed = set.layers != b.info.layers.layers || set.touches != b.info.layers.touches;
  b.info.layers = set;
  b.layersDirty = false;
  if (changed && b.inWorld) {
    // Existing pairs were filtered with the old layers: drop them.
    RemoveFromWorld(b);
    AddToWorld(b);
  }
}

void WorldImpl::RebuildBody(BodyRecord& b) {
  RemoveFromWorld(b);
  const Transform* root = b.transform;
  const Vector3 rootPos = root->position();
  const Quaternion rootRot = root->rotation();
  const Quaternion invRoot = Quat::Inverse(rootRot);
  b.rootScale = glm::abs(root->lossyScale());

  // Shapes of the children, placed in the root's frame.
  Vector3 weighted{0.0f};
  float volume = 0.0f;
  std::vector<ColliderRecord*> placed;
  for (ColliderRecord* c : b.children) {
    if (!c->built) BuildCollider(*c);
    if (!c->shape) continue;
    const Transform* t = c->transform;
    const Quaternion rot = t->rotation();
    const Vector3 centre = t->position() + rot * (c->params.center * c->scale);
    c->localPosition = invRoot * (centre - rootPos);
    c->localRotation = Quat::Normalize(invRoot * rot);
    // Volume stands in for mass: volumes 1 at x = 0 and 3 at x = 2 put the centre at 6 / 4 = 1.5.
    weighted += c->localPosition * c->volume;
    volume += c->volume;
    placed.push_back(c);
  }
  if (Access::CustomCom(*b.rb)) {
    b.comOffset = Access::Com(*b.rb) * b.rootScale;
  } else {
    b.comOffset = volume > 0.0f ? weighted / volume : Vec3::zero;
  }

  b.compound.reset();
  // Children without a shape are not placed and keep -1.
  for (ColliderRecord* c : b.children) c->childIndex = -1;
  btCollisionShape* shape = b.empty.get();
  if (!placed.empty()) {
    b.compound = std::make_unique<btCompoundShape>(placed.size() > 8);
    for (ColliderRecord* c : placed) {
      c->childIndex = b.compound->getNumChildShapes();
      // Child poses are relative to the centre of mass, because that is the compound's origin.
      b.compound->addChildShape(bt::Pose(c->localPosition - b.comOffset, c->localRotation),
                                c->shape.get());
    }
    btVector3 inertia;
    // Inertia for 1 kg; a later mass change only has to multiply it.
    b.compound->calculateLocalInertia(1.0f, inertia);
    b.unitInertia = glm::max(bt::FromBt(inertia), Vector3(1e-4f));
    shape = b.compound.get();
    // The whole body takes the friction and bounce of its first placed collider.
    const PhysicMaterial* m = placed.front()->material;
    b.body->setFriction(m ? m->dynamicFriction : 0.6f);
    b.body->setRestitution(m ? m->bounciness : 0.0f);
  } else {
    b.unitInertia = Vector3(0.1f);
  }
  b.body->setCollisionShape(shape);
  // SafeMass never returns a negative value, so -1 forces the mass branch of ApplyBodySettings to
  // run.
  b.mass = -1.0f;  // mass properties again below
  b.kinematic = b.rb->isKinematic;
  ApplyBodySettings(b, lastDt);
  // Comes after the settings, which can still change comOffset.
  b.SetRootPose(rootPos, rootRot, true);
  b.shapeDirty = false;
  RefreshBodyLayers(b);
  AddToWorld(b);
}

void WorldImpl::ApplyBodySettings(BodyRecord& b, float dt) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (rb.isKinematic != b.kinematic) {
    const bool wasIn = b.inWorld;
    RemoveFromWorld(b);
    b.kinematic = rb.isKinematic;
    b.mass = -1.0f;
    if (b.kinematic)
      body.setLinearVelocity(btVector3(0, 0, 0)), body.setAngularVelocity(btVector3(0, 0, 0));
    if (wasIn) {
      // The flags now agree, so this nested call skips the switch and applies the rest while the
      // body is out of the world.
      ApplyBodySettings(b, dt);
      AddToWorld(b);
      return;
    }
  }
  b.info.dynamic = !b.kinematic;
  const float mass = SafeMass(rb.mass);
  if (mass != b.mass) {
    b.mass = mass;
    if (b.kinematic) {
      body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
      body.setMassProps(mass, bt::ToBt(b.unitInertia * mass));
    }
    body.updateInertiaTensor();
  }
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dampingDt) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.dampingDt = dt;
    body.setDamping(Damping(rb.drag, dt), Damping(rb.angularDrag, dt));
  }
  const btVector3 g = rb.useGravity && !b.kinematic ? bt::ToBt(gravity) : btVector3(0, 0, 0);
  if (g != b.gravityApplied) {
    b.gravityApplied = g;
    body.setGravity(g);
  }
  if (Access::CustomCom(rb) && b.compound) {
    const Vector3 wanted = Access::Com(rb) * b.rootScale;
    if (wanted != b.comOffset && Vec3::Magnitude(wanted - b.comOffset) > kComTolerance)
      ShiftCenterOfMass(b, wanted);
  } else if (Access::CustomCom(rb)) {
    b.comOffset = Access::Com(rb) * b.rootScale;
  }
}

// Needs a compound. Moves the centre of mass without moving the root or the shapes in the world.
void WorldImpl::ShiftCenterOfMass(BodyRecord& b, const Vector3& newOffset) {
  btRigidBody& body = *b.body;
  // Must be read before comOffset changes, since RootPose depends on it.
  const btTransform root = b.RootPose();
  const Vector3 delta = newOffset - b.comOffset;
  for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
    btTransform t = b.compound->getChildTransform(i);
    // Children move against the centre: lowering it by 0.5 raises each child's local y by 0.5.
    t.setOrigin(t.getOrigin() - bt::ToBt(delta));
    // False puts off the bounds update, done once after the loop.
    b.compound->updateChildTransform(i, t, false);
  }
  b.compound->recalculateLocalAabb();
  btVector3 inertia;
  b.compound->calculateLocalInertia(1.0f, inertia);
  b.unitInertia = glm::max(bt::FromBt(inertia), Vector3(1e-4f));
  if (!b.kinematic) body.setMassProps(b.mass, bt::ToBt(b.unitInertia * b.mass));
  // The root stays where it is; the centre moves, and so does its velocity.
  const btVector3 worldDelta = root.getBasis() * bt::ToBt(delta);
  // Velocity of the new centre as a point of the same turning body: v + w x r.
  body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(worldDelta));
  b.comOffset = newOffset;
  btTransform t = body.getWorldTransform();
  t.setOrigin(root.getOrigin() + root.getBasis() * bt::ToBt(newOffset));
  body.setWorldTransform(t);
  btTransform it = body.getInterpolationWorldTransform();
  it.setOrigin(it.getOrigin() + worldDelta);
  body.setInterpolationWorldTransform(it);
  // Refreshes the world-space inertia from the new local values.
  body.updateInertiaTensor();
}

}  // namespace engine::physics_detail
