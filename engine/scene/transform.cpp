/*
 * Keeps local poses in a parent-child tree and derives world poses from them on demand. Every pose
 * setter ends in MarkDirty, which flags the transform and its subtree as stale; the next world
 * read calls UpdateWorld, which refreshes the stale ancestors first and then this transform. World
 * setters convert their argument into the parent's space and store only local values, so the local
 * pose is the source of truth and the world fields are a cache. Parent and child links are raw
 * pointers kept in step on both sides when a transform is reparented.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace engine {

// The dirty flag is not copied and keeps its default of true, so the first world read of the copy
// computes its pose instead of returning default values.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() {
  // The owning GameObject tears the hierarchy down; a transform never
  // outlives its children's links.
  parent_ = nullptr;
  children_.clear();
}

// Relies on the rule that a clean transform has clean ancestors, which UpdateWorld keeps by
// refreshing the parent first. That is why the walk may stop at a transform that is already dirty.
void Transform::MarkDirty() {
  hasChanged = true;
  if (dirty_) {
    // Descendants of a dirty transform are dirty already; only flag them.
    for (Transform* c : children_) c->hasChanged = true;
    return;
  }
  dirty_ = true;
  for (Transform* c : children_) {
    if (c->dirty_) {
      // What MarkDirty does on a dirty child, without the call: the car
      // bodies' hierarchies are marked every step.
      c->hasChanged = true;
      for (Transform* g : c->children_) g->hasChanged = true;
    } else {
      c->MarkDirty();
    }
  }
}

// Scale is combined per axis, without shear. With an unrotated parent at x = 10 and scale 2, a
// local x of 1 gives 10 + 2 * 1 = 12.
void Transform::UpdateWorld() const {
  if (!dirty_) return;
  if (parent_) {
    parent_->UpdateWorld();
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = parent_->worldScale_ * localScale_;
    worldPosition_ =
        parent_->worldPosition_ + parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalized here because products of quaternions drift from unit length; Rotate and SetRotation
  // pass their results through this method.
  localRotation_ = Quat::Normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}
Vector3 Transform::localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Quat::Euler(d)); }

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const Quaternion& q) {
  // Solves parent * local = q for local, so the inverse must stand on the left.
  SetLocalRotation(parent_ ? Quat::Inverse(parent_->rotation()) * q : q);
}
// Both local values from one look at the parent, then one walk of the
// children (the physics write-back and the wheel visuals call it for every
// body and wheel each step).
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  if (parent_) {
    // worldRotation_ is read directly below, without the accessor's dirty check, so the cache must
    // be current.
    parent_->UpdateWorld();
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = Quat::Normalize(Quat::Inverse(parent_->worldRotation_) * q);
  } else {
    localPosition_ = p;
    localRotation_ = Quat::Normalize(q);
  }
  MarkDirty();
}
Vector3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Quat::Euler(d)); }

Vector3 Transform::forward() const { return rotation() * Vec3::forward; }
Vector3 Transform::right() const { return rotation() * Vec3::right; }
Vector3 Transform::up() const { return rotation() * Vec3::up; }
void Transform::SetForward(const Vector3& d) { SetRotation(Quat::LookRotation(d, Vec3::up)); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  UpdateWorld();
  return worldPosition_ + worldRotation_ * (worldScale_ * p);
}

// Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis with zero
// scale has no inverse and yields 0 instead of infinity or NaN.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  UpdateWorld();
  const Vector3 local = Quat::Inverse(worldRotation_) * (p - worldPosition_);
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(local.x, worldScale_.x), safeDiv(local.y, worldScale_.y),
          safeDiv(local.z, worldScale_.z)};
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quat::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
  UpdateWorld();
  return worldRotation_ * (worldScale_ * v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  UpdateWorld();
  const Vector3 local = Quat::Inverse(worldRotation_) * v;
  auto safeDiv = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
  return {safeDiv(local.x, worldScale_.x), safeDiv(local.y, worldScale_.y),
          safeDiv(local.z, worldScale_.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
  UpdateWorld();
  Matrix4x4 m = glm::mat4_cast(worldRotation_);
  // Scaling the columns of the rotation matrix applies scale before rotation, so the matrix maps
  // points as TransformPoint does.
  m[0] *= worldScale_.x;
  m[1] *= worldScale_.y;
  m[2] *= worldScale_.z;
  m[3] = Vector4(worldPosition_, 1.0f);
  return m;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 dir = target - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation is left alone.
  if (Vec3::SqrMagnitude(dir) < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}
void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
  LookAt(target.position(), worldUp);
}

void Transform::Rotate(const Vector3& euler, Space relativeTo) {
  const Quaternion delta = Quat::Euler(euler);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; the world case multiplies on
    // the left to turn about the world axes.
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

// Swings the position about the point, then turns the object by the same angle. At x = 3, turning
// 180 degrees about the y axis through x = 1 maps the offset 2 to -2 and ends at x = -1.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion q = Quat::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& t, Space relativeTo) {
  // TransformDirection ignores scale, so a Self move covers the same world distance however the
  // object is scaled.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(t) : t));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Only unlinks; the pose and dirty flag stay as they were, so the caller must mark the transform
// afterwards.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
  // World pose and active state must be read before the links change, since both can depend on the
  // old parent.
  const Vector3 p = position();
  const Quaternion r = rotation();
  const Vector3 s = lossyScale();
  const bool wasActive = gameObject() ? gameObject()->activeInHierarchy() : true;
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // Without this branch the local values stay and the object moves with its new parent. With it, a
  // world scale of 6 under a parent of scale 2 becomes a local scale of 3.
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? Quat::Inverse(parent_->rotation()) * r : r;
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vec3::one;
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    localScale_ = {safeDiv(s.x, ps.x), safeDiv(s.y, ps.y), safeDiv(s.z, ps.z)};
  }
  dirty_ = false;  // force a full re-mark below
  MarkDirty();
  // Runs last, so whatever reacts to the change of active state sees the new parent and pose.
  if (GameObject* go = gameObject()) {
    go->RefreshActiveInHierarchy();
    const bool nowActive = go->activeInHierarchy();
    if (nowActive != wasActive) go->OnHierarchyActiveChanged(nowActive);
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject() && c->gameObject()->name() == head) {
      if (slash == std::string_view::npos) return c;
      // A failed deeper search goes on to the next sibling, so with two children named "a", the
      // path "a/b" is found even if only the second has a "b".
      if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal, so the index is the place in the final list: among three siblings,
  // 5 becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

}  // namespace engine
