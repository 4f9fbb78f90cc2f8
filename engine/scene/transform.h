#pragma once
// Position, rotation and scale of a GameObject, local to its parent, and the
// hierarchy. World values are derived and cached until a change upstream.
#include <string_view>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
  ENGINE_COMPONENT(Transform)
 public:
  Transform() = default;
  // Copies the local pose only; Instantiate rebuilds the hierarchy.
  Transform(const Transform& other);
  ~Transform() override;

  // Local pose.
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  // World pose.
  // Inline: read many times a frame, and mostly already up to date.
  Vector3 position() const {
    if (dirty_) UpdateWorld();
    return worldPosition_;
  }
  Quaternion rotation() const {
    if (dirty_) UpdateWorld();
    return worldRotation_;
  }
  Vector3 lossyScale() const {
    if (dirty_) UpdateWorld();
    return worldScale_;
  }
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  void SetForward(const Vector3& direction);

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;
  Matrix4x4 localToWorldMatrix() const;

  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vec3::up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void Translate(const Vector3& translation, Space relativeTo = Space::Self);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform* root();
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a path "a/b/c"; null when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  // Set by every change of this transform's world pose (own or upstream);
  // cleared by whoever consumes it (the physics sync).
  bool hasChanged = false;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Instantiator;
  void MarkDirty();
  void UpdateWorld() const;
  void DetachFromParent();

  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool dirty_ = true;
  mutable Vector3 worldPosition_{0.0f};
  mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vector3 worldScale_{1.0f};
};

}  // namespace engine
