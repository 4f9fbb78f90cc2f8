// Scene to world before each step (what the game changed) and world to
// scene after it (where the bodies went).
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// Largest drift of a child collider's local position that is put down to rounding. Without some
// slack, a body that merely moves could set off rebuilds of its compound.
constexpr float kPoseTolerance = 1e-5f;

bool Finite(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  const btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) &&
         std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
         std::isfinite(q.w());
}

bool Finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// A child collider's place in its body's frame moved (the game moved the
// child object): true when the compound must change.
bool ChildMoved(const ColliderRecord& c) {
  const Transform* root = c.body->transform;
  const Transform* t = c.transform;
  const Quaternion invRoot = Quat::Inverse(root->rotation());
  const Quaternion rot = t->rotation();
  const Vector3 centre = t->position() + rot * (c.params.center * c.scale);
  const Vector3 local = invRoot * (centre - root->position());
  const Quaternion localRot = Quat::Normalize(invRoot * rot);
  // The local place is computed from world poses, whose rounding grows with
  // the distance from the origin (about 3e-5 m at 500 m): a body placed by
  // the game far out (a replayed car, each step) must not read as a moved part.
  const float far = std::max({std::fabs(root->position().x), std::fabs(root->position().y),
                              std::fabs(root->position().z)});
  return Vec3::Magnitude(local - c.localPosition) > kPoseTolerance + 2e-7f * far ||
         Quat::Angle(localRot, c.localRotation) > 1e-3f;
}

}  // namespace

// Brings the Bullet objects in line with pending changes, in a fixed order: colliders and wheels
// find their bodies, standalone colliders are built, then bodies with a dirty shape are rebuilt.
// With both flags clear it returns at once, so each query can afford to call it.
void WorldImpl::SyncStructure() {
  if (!structureDirty && !attachmentDirty) return;
  if (attachmentDirty) {
    attachmentDirty = false;
    for (auto& c : colliders) {
      BodyRecord* body = FindBodyFor(*c->collider);
      if (body != c->body || c->trigger != c->collider->isTrigger) {
        c->trigger = c->collider->isTrigger;
        Attach(*c, body);
      }
    }
    for (auto& w : wheels) Attach(*w, FindBodyFor(*w->wheel));
  }
  // Child colliders are left out because they become part of their body's compound, which the body
  // loop below rebuilds.
  for (auto& c : colliders)
    if (!c->built && !c->IsChild()) BuildCollider(*c);
  for (auto& b : bodies)
    if (b->shapeDirty) RebuildBody(*b);
  if (bodyOrderDirty) {
    // Bodies of lower depth come first, and later loops such as WriteBack rely on the vector's
    // order. The stable sort keeps bodies of equal depth in their earlier order.
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const std::unique_ptr<BodyRecord>& a,
                        const std::unique_ptr<BodyRecord>& b) { return a->depth < b->depth; });
    bodyOrderDirty = false;
  }
  structureDirty = false;
}

void WorldImpl::Sync(float dt) {
  if (layer_matrix::Version() != matrixVersion) {
    matrixVersion = layer_matrix::Version();
    for (auto& c : colliders) {
      if (c->IsChild() || !c->built) continue;
      RefreshColliderLayers(*c);
      auto readd = [&](btCollisionObject* o) {
        if (!o->getBroadphaseHandle()) return;  // left out of a full world
        const int group = o->getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = o->getBroadphaseHandle()->m_collisionFilterMask;
        world.removeCollisionObject(o);
        Admit(o, group, mask);
      };
      if (c->object) readd(c->object.get());
      for (auto& s : c->sections) readd(s->object.get());
    }
    for (auto& b : bodies) {
      b->info.layers = layer_matrix::LayerSet{};  // forces a re-add
      b->layersDirty = true;
    }
  }
  if (Physics::gravity != gravity) {
    gravity = Physics::gravity;
    world.setGravity(bt::ToBt(gravity));
  }

  // Scene parts are scattered in memory and a still track has hundreds of
  // them: fetch the records well ahead and what they point to a little
  // ahead, so no load waits on the one before it.
  constexpr size_t kRecordAhead = 16, kPartsAhead = 8;
  movedTransforms.clear();
  const size_t count = colliders.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kRecordAhead < count) __builtin_prefetch(colliders[i + kRecordAhead].get());
    if (i + kPartsAhead < count) {
      const ColliderRecord& next = *colliders[i + kPartsAhead];
      __builtin_prefetch(next.collider);
      __builtin_prefetch(next.transform);
      __builtin_prefetch(next.owner);
    }
    ColliderRecord& c = *colliders[i];
    Collider& comp = *c.collider;
    Transform* t = c.transform;
    const bool moved = t->hasChanged;
    if (moved) movedTransforms.push_back(t);
    const int layer = c.owner->layer();
    if (comp.isTrigger != c.trigger) {
      c.trigger = comp.isTrigger;
      Attach(c, c.body);  // a trigger lives apart from its body's compound
      continue;
    }
    if (!c.built) continue;
    const bool reshape = !SameShape(c) || comp.material.get() != c.material ||
                         (moved && glm::any(glm::notEqual(t->lossyScale(), c.scale)));
    if (reshape) {
      DestroyColliderObjects(c);
      structureDirty = true;
      continue;
    }
    if (layer != c.layer) {
      c.layer = layer;
      if (c.IsChild()) {
        c.body->layersDirty = true;
      } else {
        RefreshColliderLayers(c);
        auto readd = [&](btCollisionObject* o) {
          if (!o->getBroadphaseHandle()) return;  // left out of a full world
          world.removeCollisionObject(o);
          Admit(o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        };
        if (c.object) readd(c.object.get());
        for (auto& s : c.sections) readd(s->object.get());
      }
    }
    if (moved) {
      BodyRecord* body = FindBodyFor(comp);
      if (body != c.body) {
        Attach(c, body);
      } else if (c.IsChild()) {
        if (c.childIndex >= 0 && ChildMoved(c)) {
          DestroyColliderObjects(c);
          structureDirty = true;
        }
      } else if (!c.body) {
        PlaceStandalone(c);
      }
    }
  }
  for (auto& w : wheels) {
    Transform* t = w->transform;
    if (!t->hasChanged) continue;
    BodyRecord* body = FindBodyFor(*w->wheel);
    if (body != w->body) {
      Attach(*w, body);
    } else {
      RefreshWheelPose(*w);
    }
  }

  SyncStructure();

  for (auto& rec : bodies) {
    BodyRecord& b = *rec;
    ApplyBodySettings(b, dt);
    if (b.layersDirty) RefreshBodyLayers(b);
    Transform* t = b.transform;
    if (t->hasChanged) {
      b.SetRootPose(t->position(), t->rotation(), !b.kinematic);
    }
    const bool awake = b.kinematic || b.body->isActive();
    for (ColliderRecord* c : b.triggers) {
      if (!c->object) continue;
      PlaceStandalone(*c);
      c->object->forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
  }
  // Taken in: clear the flags (one transform may carry a body, colliders
  // and a wheel, so only now).
  for (Transform* t : movedTransforms) t->hasChanged = false;
  for (auto& w : wheels) w->transform->hasChanged = false;
  for (auto& b : bodies) b->transform->hasChanged = false;
}

// Copies poses to the scene for active dynamic bodies only. Kinematic ones take their pose from
// the scene, and sleeping ones have not moved.
void WorldImpl::WriteBack() {
  for (auto& rec : bodies) {
    BodyRecord& b = *rec;
    if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
    btRigidBody& body = *b.body;
    Transform* t = b.transform;
    if (!Finite(body.getWorldTransform()) || !Finite(body.getLinearVelocity()) ||
        !Finite(body.getAngularVelocity())) {
      // Never let a broken state reach the scene: back to the last pose,
      // at rest.
      Log::Warning("Physics: body '" + b.rb->name() + "' lost its state and was put back at rest");
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.clearForces();
      // The transform has not been overwritten yet, so it still holds the last good pose.
      b.SetRootPose(t->position(), t->rotation(), true);
      continue;
    }
    const btTransform pose = b.RootPose();
    t->SetPositionAndRotation(bt::FromBt(pose.getOrigin()), bt::FromBt(pose.getRotation()));
    // Moving the transform marks it as changed. Left set, the flag would make the next Sync take
    // the simulation's own result for a move by the game; the same goes for the children, triggers
    // and wheels below.
    t->hasChanged = false;
    for (ColliderRecord* c : b.children) c->transform->hasChanged = false;
    for (ColliderRecord* c : b.triggers) c->transform->hasChanged = false;
    for (WheelRecord* w : b.wheels) w->transform->hasChanged = false;
  }
}

}  // namespace engine::physics_detail
