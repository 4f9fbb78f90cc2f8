#pragma once
// A dynamic (or kinematic) body. Its colliders are those on its object and
// on child objects without a body of their own.
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Behaviour {
  ENGINE_COMPONENT(Rigidbody)
 public:
  float mass = 1.0f;               // kg
  float drag = 0.0f;               // linear damping, 1/s
  float angularDrag = 0.05f;       // angular damping, 1/s
  bool useGravity = true;
  bool isKinematic = false;
  float maxAngularVelocity = 7.0f;  // rad/s

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // rad/s, world space
  void SetAngularVelocity(const Vector3& w);

  // Centre of mass in the body's local space; settable every step.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);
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
};

}  // namespace engine
