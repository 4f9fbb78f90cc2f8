#pragma once
// A ray-cast wheel on a Rigidbody (the body on this object or a parent).
// Each physics step it casts from its suspension top down the wheel
// object's -up (the body's, for a wheel object not turned against it),
// pushes the body with spring and damper, turns motor and brake torque into
// wheel spin and tyre forces through the friction curves, and reports the
// contact. The ray sees what the wheel object's layer collides with, never
// triggers and never its own body. Slip definitions and the suspension law:
// docs/physics.md.
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physic_material.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Collider;
class Rigidbody;
namespace physics_detail {
struct WheelRecord;
struct Access;
}  // namespace physics_detail

// Tyre force against slip: rises from (0,0) to (extremumSlip,
// extremumValue), falls to (asymptoteSlip, asymptoteValue), then stays flat;
// the result is multiplied by stiffness. Straight segments between the
// points. The value is a friction coefficient: force = value × load.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  float Evaluate(float slip) const;  // |slip| used; result >= 0
};

// The suspension carries the wheel's sprung mass at `targetPosition`; the
// spring and damper act about that point (docs/physics.md).
struct JointSpring {
  float spring = 35000.0f;      // N/m
  float damper = 4500.0f;       // N·s/m
  float targetPosition = 0.5f;  // 0 = fully extended, 1 = fully compressed
};

struct WheelHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  Vector3 forwardDir{0.0f, 0.0f, 1.0f};
  Vector3 sidewaysDir{1.0f, 0.0f, 0.0f};
  float force = 0.0f;        // suspension force, N
  float forwardSlip = 0.0f;  // see docs/physics.md
  float sidewaysSlip = 0.0f;
  Collider* collider = nullptr;
  PhysicMaterialPtr material;  // the collider's shared material
};

class WheelCollider final : public Behaviour {
  ENGINE_COMPONENT(WheelCollider)
 public:
  WheelCollider() = default;
  WheelCollider(const WheelCollider&) = default;
  ~WheelCollider() override;

  // Wheel centre at full compression (the suspension top), in the object's
  // local space. At full extension it is suspensionDistance lower.
  Vector3 center{0.0f};
  float radius = 0.5f;              // m
  float mass = 20.0f;               // kg; spin inertia 0.5 × mass × radius²
  float wheelDampingRate = 0.25f;   // N·m per rad/s, slows the spin
  float suspensionDistance = 0.3f;  // m of travel
  // Where suspension and tyre forces act: metres up from the wheel's base
  // at rest (its lowest point with the suspension at targetPosition).
  float forceAppPointDistance = 0.0f;
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  float motorTorque = 0.0f;  // N·m, positive drives forward
  float brakeTorque = 0.0f;  // N·m, >= 0
  float steerAngle = 0.0f;   // degrees, positive steers right

  // Spin, positive rolling forward. Bounded: the tread never passes 150 m/s.
  float rpm() const;
  bool isGrounded() const;
  // False when the wheel does not touch the ground.
  bool GetGroundHit(WheelHit& hit) const;
  // Pose of the visual wheel: suspension travel, steer and spin applied.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  Rigidbody* attachedRigidbody() const;
  // Mass the suspension carries (share of the body's weight).
  float sprungMass() const;

  // Joins the scene's physics world while enabled.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::Access;
  NotCopied<physics_detail::WheelRecord*> record_;
};

}  // namespace engine
