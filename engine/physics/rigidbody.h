#pragma once
// A dynamic (or kinematic) body. Its colliders are those on its object and
// on child objects without a body of their own. Settings (mass, drag,
// gravity, kinematic) are taken in at every step. Forces in Force and
// Acceleration mode act during the next step; Impulse and VelocityChange
// change the velocity at once. A kinematic body follows its transform and
// is pushed by nothing. Bodies fall asleep after about 2 s below 0.1 m/s and
// 0.1 rad/s; any force, velocity write, contact or wheel torque wakes them.
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace engine {

namespace physics_detail {
struct BodyRecord;
struct Access;
}  // namespace physics_detail

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Behaviour {
  ENGINE_COMPONENT(Rigidbody)
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody&) = default;

  float mass = 1.0f;          // kg
  float drag = 0.0f;          // linear damping, 1/s
  float angularDrag = 0.05f;  // angular damping, 1/s
  bool useGravity = true;
  bool isKinematic = false;
  float maxAngularVelocity = 7.0f;  // rad/s
  // Drag is applied as v' = v / (1 + drag * dt) each step (the same for
  // angular drag).

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // rad/s, world space
  void SetAngularVelocity(const Vector3& w);

  // Centre of mass in the body's local space; settable every step. Until
  // set it is the volume-weighted centre of the body's solid colliders.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  // Principal moments of inertia (kg·m²), from the colliders' bounds about
  // the centre of mass; (mass / 10) on each axis for a body without any.
  Vector3 inertiaTensor() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  // Forces (Force mode) at world points, the same as one AddForceAtPosition
  // for each in turn, with the body's settings taken in once.
  void AddForcesAtPositions(const Vector3* forces, const Vector3* worldPoints, int count);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // Moves the body (and its transform) at once, keeping its velocities.
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  Vector3 position() const;
  Quaternion rotation() const;

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // Joins the scene's physics world while enabled.
  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody() override;

 private:
  friend struct physics_detail::Access;
  Vector3 centerOfMass_{0.0f};
  bool customCenterOfMass_ = false;
  NotCopied<physics_detail::BodyRecord*> record_;
  // Velocities written while the body is not in a world yet.
  NotCopied<Vector3> pendingVelocity_;
  NotCopied<Vector3> pendingAngularVelocity_;
};

}  // namespace engine
