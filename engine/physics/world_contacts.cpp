// Contacts of one step: which collider pairs touch (from Bullet's contact
// manifolds), turned into enter, stay and exit callbacks once the step is
// over. Callbacks may destroy or disable anything: every event holds
// handles, checked again right before its call.
#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// Solid contacts count within this distance (Bullet keeps points a little
// apart as well); triggers need an overlap.
constexpr float kTouchDistance = 0.01f;

// The smaller id goes in the high half, so both orders give one key: (7, 3) and (3, 7) both become
// 3 << 32 | 7.
uint64_t Key(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

// Uses the velocity stored before the step, because by the time contacts are collected the solver
// has already changed the current one. Colliders without a body in the world count as at rest.
Vector3 VelocityOf(const ColliderRecord& c) {
  return c.body && c.body->inWorld ? c.body->preStepVelocity : Vec3::zero;
}

// Calls `hook` on every enabled component of `target` as it was when the
// delivery began, while `alive` holds (both colliders still exist).
template <class Alive, class Hook>
void CallOn(GameObject* target, std::vector<Ref<Component>>& scratch, Alive alive, Hook hook) {
  if (!target || target->IsDestroying() || !target->activeInHierarchy()) return;
  scratch.clear();
  // Hooks may add or remove components, which would upset a loop over the live list, so it walks a
  // copy of weak handles and resolves each one just before its call.
  for (const auto& c : target->components()) scratch.emplace_back(c.get());
  for (const Ref<Component>& ref : scratch) {
    if (!alive()) return;
    Component* c = ref.Get();
    if (c && !c->IsDestroying() && c->isActiveAndEnabled()) hook(*c);
  }
}

}  // namespace

// Works in three passes: gather this step's touches from the manifolds, compare them with the
// known pairs to emit enter or stay, then emit exit for pairs not seen. Nothing is called here;
// events wait for Deliver.
void ContactTracker::Collect(WorldImpl& w) {
  ++step_;
  btDispatcher& dispatcher = w.dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
    const int n = pm->getNumContacts();
    if (n == 0) continue;
    const ObjectInfo* i0 = InfoOf(pm->getBody0());
    const ObjectInfo* i1 = InfoOf(pm->getBody1());
    if (!i0 || !i1) continue;
    const bool trigger = i0->trigger || i1->trigger;
    // Both sides of the test are strict: a trigger at distance 0 does not touch yet, while a solid
    // pair 5 mm apart does.
    const float limit = trigger ? 0.0f : kTouchDistance;
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& p = pm->getContactPoint(k);
      if (p.getDistance() >= limit) continue;
      ColliderRecord* c0 = ColliderOfPart(pm->getBody0(), p.m_index0);
      ColliderRecord* c1 = ColliderOfPart(pm->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swap = c0->id > c1->id;
      Touch& t = touching_[Key(c0->id, c1->id)];
      // One pair can show up in several manifolds, for instance through the sections of a mesh.
      // The first point of a step resets the entry and later ones add to it.
      if (t.step != step_) {
        t.step = step_;
        t.points.clear();
        t.impulse = Vector3(0.0f);
      }
      // Side a is the collider with the smaller id, whichever way round Bullet lists the two, so
      // points and impulse keep the same sense from step to step.
      t.a = swap ? c1 : c0;
      t.b = swap ? c0 : c1;
      t.trigger = trigger;
      if (trigger) continue;
      // Bullet's normal points from body 1 towards body 0.
      const Vector3 n01 = bt::FromBt(p.m_normalWorldOnB);
      // Ends up pointing from b towards a. If body 0 has id 9 and body 1 has id 4, then a is body
      // 1 and the normal is flipped.
      const Vector3 normalOnA = swap ? -n01 : n01;
      ContactPoint cp;
      cp.point = 0.5f * (bt::FromBt(p.getPositionWorldOnA()) + bt::FromBt(p.getPositionWorldOnB()));
      cp.normal = normalOnA;
      cp.separation = p.getDistance();
      t.points.push_back(cp);
      t.impulse += normalOnA * p.getAppliedImpulse();
    }
  }

  for (auto touch = touching_.begin(); touch != touching_.end();) {
    if (touch->second.step != step_) {
      touch = touching_.erase(touch);
      continue;
    }
    const uint64_t key = touch->first;
    const Touch& t = touch->second;
    // Advanced here because the rest of the body does not erase; t stays valid, as it refers to
    // the map's element and not to the iterator.
    ++touch;
    auto it = pairs_.find(key);
    if (it == pairs_.end()) {
      // Keeps handles and ids instead of record pointers, since the pair outlives the step and its
      // colliders may be gone when the exit is due.
      Pair pair{t.a->ref, t.b->ref, t.a->id, t.b->id, t.trigger, step_};
      pairs_.emplace(key, pair);
      const Kind kind = t.trigger ? Kind::TriggerEnter : Kind::CollisionEnter;
      Emit(kind, t.a->ref, t.b->ref, &t, true);
      Emit(kind, t.b->ref, t.a->ref, &t, false);
    } else {
      it->second.seen = step_;
      // A lasting trigger overlap emits nothing, but the pair is still marked as seen above, or it
      // would exit below.
      if (!t.trigger) {
        Emit(Kind::CollisionStay, t.a->ref, t.b->ref, &t, true);
        Emit(Kind::CollisionStay, t.b->ref, t.a->ref, &t, false);
      }
    }
  }
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.seen == step_) {
      ++it;
      continue;
    }
    const Pair& p = it->second;
    const Kind kind = p.trigger ? Kind::TriggerExit : Kind::CollisionExit;
    // No touch exists for a pair that has parted, so exit events carry zero velocity and impulse
    // and no contacts.
    Emit(kind, p.a, p.b, nullptr, true);
    Emit(kind, p.b, p.a, nullptr, false);
    it = pairs_.erase(it);
  }
}

void ContactTracker::Emit(Kind kind, const Ref<Collider>& self, const Ref<Collider>& other,
                          const Touch* touch, bool selfIsA) {
  Event e;
  e.kind = kind;
  e.self = self;
  e.other = other;
  if (touch && !touch->trigger) {
    const ColliderRecord* me = selfIsA ? touch->a : touch->b;
    const ColliderRecord* them = selfIsA ? touch->b : touch->a;
    // Velocity of the other side as seen from self: if self moves at 5 along x towards a resting
    // wall, this is -5 along x.
    e.relativeVelocity = VelocityOf(*them) - VelocityOf(*me);
    // Touch data is stored as seen by a, so for b the impulse and the normals change sign.
    e.impulse = selfIsA ? touch->impulse : -touch->impulse;
    e.contacts = touch->points;
    if (!selfIsA)
      for (ContactPoint& cp : e.contacts) cp.normal = -cp.normal;
  }
  events_.push_back(std::move(e));
}

// Dropping the pair here also keeps Collect from sending a second exit. The entry in touching_ may
// still point to the removed record, but Collect drops stale entries by step number without
// following their pointers.
void ContactTracker::Forget(const ColliderRecord& gone) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    const Pair& p = it->second;
    if (p.idA != gone.id && p.idB != gone.id) {
      ++it;
      continue;
    }
    // Only the side that stays hears of it.
    const bool goneIsA = p.idA == gone.id;
    const Kind kind = p.trigger ? Kind::TriggerExit : Kind::CollisionExit;
    Emit(kind, goneIsA ? p.b : p.a, goneIsA ? p.a : p.b, nullptr, !goneIsA);
    it = pairs_.erase(it);
  }
}

void ContactTracker::Deliver() {
  // Callbacks may add events (a collider disabled from a callback): those
  // wait for the next delivery.
  delivering_.swap(events_);
  events_.clear();
  std::vector<Ref<Component>> scratch;
  for (const Event& e : delivering_) {
    Collider* self = e.self.Get();
    Collider* other = e.other.Get();
    // Being destroyed rules out only self as a receiver; the other side merely has to resolve, so
    // its partner can still be told.
    if (!self || !other || self->IsDestroying()) continue;
    if (!self->isActiveAndEnabled()) continue;
    GameObject* own = self->gameObject();
    Rigidbody* body = self->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    // Both the collider's own object and its body's object hear the event; when they are the same,
    // the second slot is null so hooks run once.
    GameObject* targets[2] = {own, bodyObject != own ? bodyObject : nullptr};
    Collision collision;
    const bool isCollision = e.kind == Kind::CollisionEnter || e.kind == Kind::CollisionStay ||
                             e.kind == Kind::CollisionExit;
    if (isCollision) {
      collision.collider = other;
      collision.rigidbody = other->attachedRigidbody();
      collision.gameObject = other->gameObject();
      collision.relativeVelocity = e.relativeVelocity;
      collision.impulse = e.impulse;
      collision.contacts = e.contacts;
    }
    // An earlier call may destroy either side (or the body's object).
    const Ref<GameObject> bodyRef(targets[1]);
    auto alive = [&] { return e.self.Get() && e.other.Get(); };
    for (int i = 0; i < 2; ++i) {
      // The raw pointer to own is used only while self still resolves; the body's object may go
      // separately, so it is looked up through its handle.
      GameObject* target = i == 0 ? e.self.Get() ? own : nullptr : bodyRef.Get();
      if (!alive() || !target) continue;
      switch (e.kind) {
        case Kind::TriggerEnter:
          CallOn(target, scratch, alive, [&](Component& c) { c.OnTriggerEnter(other); });
          break;
        case Kind::TriggerExit:
          CallOn(target, scratch, alive, [&](Component& c) { c.OnTriggerExit(other); });
          break;
        case Kind::CollisionEnter:
          CallOn(target, scratch, alive, [&](Component& c) { c.OnCollisionEnter(collision); });
          break;
        case Kind::CollisionStay:
          CallOn(target, scratch, alive, [&](Component& c) { c.OnCollisionStay(collision); });
          break;
        case Kind::CollisionExit:
          CallOn(target, scratch, alive, [&](Component& c) { c.OnCollisionExit(collision); });
          break;
      }
    }
  }
  delivering_.clear();
}

// Forgets pairs without sending exits. The list being delivered is left alone, so a call from
// inside a callback does not pull it from under the loop in Deliver.
void ContactTracker::Clear() {
  pairs_.clear();
  touching_.clear();
  events_.clear();
}

}  // namespace engine::physics_detail
