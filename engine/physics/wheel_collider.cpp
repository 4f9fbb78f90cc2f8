/*
 * Answers questions about a wheel from the record that the physics step writes, and puts the wheel
 * into or out of the physics world as it is enabled and disabled. The getters share record_, which
 * may be null; they then fall back to zero, false or the component's own settings. Contact, spin
 * and suspension values date from the last wheel step, while GetWorldPose places them on the
 * current transform.
 */
#include "engine/physics/wheel_collider.h"

#include <utility>

#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

namespace engine {

using physics_detail::WheelRecord;

WheelCollider::~WheelCollider() {
  // The record points back at this wheel, so it must go before the wheel's memory does.
  if (WheelRecord* rec = *record_) rec->world->RemoveWheel(*this);
}

void WheelCollider::OnEnable() {
  Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
  if (!scene || !scene->running()) return;
  PhysicsWorld::Of(*scene).impl().AddWheel(*this);
}

void WheelCollider::OnDisable() {
  if (WheelRecord* rec = *record_) rec->world->RemoveWheel(*this);
}

float WheelCollider::rpm() const {
  const WheelRecord* rec = *record_;
  // Radians per second to turns per minute: an omega of 10 gives about 95.5.
  return rec ? rec->omega * (60.0f / (2.0f * Mathf::PI)) : 0.0f;
}

bool WheelCollider::isGrounded() const {
  const WheelRecord* rec = *record_;
  return rec && rec->grounded;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  const WheelRecord* rec = *record_;
  if (!rec || !rec->grounded) return false;
  // The record's hit carries no material: keep the caller's while the rest
  // is copied, so a wheel that stays on one surface (read every step) moves
  // no reference count.
  PhysicMaterialPtr material = std::move(hit.material);
  hit = rec->hit;
  // The stored hit has a null collider; the ground is resolved on each read and may be null even
  // when this returns true.
  Collider* ground = rec->groundRef.Get();
  hit.collider = ground;
  if (!ground) {
    material.reset();
  } else if (ground->material) {
    material = ground->material;
  } else {
    material = ground->sharedMaterial();
  }
  hit.material = std::move(material);
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const WheelRecord* rec = *record_;
  const Transform* t = transform();
  const Quaternion rot = t->rotation();
  const float travel = suspensionDistance > 0.0f ? suspensionDistance : 0.0f;
  // A negative extension counts as unmeasured, so the wheel hangs at full travel.
  const float extension = rec && rec->extension >= 0.0f ? rec->extension : travel;
  position = t->TransformPoint(center) - (rot * Vec3::up) * extension;
  const float steer = rec ? rec->appliedSteer : steerAngle;
  const float spin = rec ? rec->spinAngle * Mathf::Rad2Deg : 0.0f;
  // Spin applies first, about the axle, then steer turns that axle; swapped, the steering axis
  // would roll with the wheel.
  rotation = rot * Quat::AngleAxis(steer, Vec3::up) * Quat::AngleAxis(spin, Vec3::right);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  const WheelRecord* rec = *record_;
  if (rec && rec->body) return rec->body->rb;
  if (!gameObject()) return nullptr;
  // The nearest enabled body wins, starting with this object.
  for (Transform* p = transform(); p; p = p->parent())
    for (const auto& c : p->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && !rb->IsDestroying() && rb->enabled())
        return rb;
  return nullptr;
}

float WheelCollider::sprungMass() const {
  const WheelRecord* rec = *record_;
  return rec ? rec->sprungMass : 0.0f;
}

}  // namespace engine
