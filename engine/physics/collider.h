#pragma once
// Colliders: shapes attached to an object. A collider on an object with a
// Rigidbody, or on a child of one, is part of that body (children form one
// compound body); without a body it is static. A trigger reports overlaps
// instead of colliding.
#include "engine/math/vector.h"
#include "engine/physics/physic_material.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/mesh.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderRecord;
struct Access;
}  // namespace physics_detail

// Settings may change at any time; the world takes them in at its next step
// (a changed shape, trigger flag, material or layer rebuilds that collider).
// The scale of the collider's object scales its shape.
class Collider : public Behaviour {
 public:
  Collider() = default;
  Collider(const Collider&) = default;
  ~Collider() override;

  bool isTrigger = false;
  PhysicMaterialPtr material;  // null: the default material

  // The body this collider belongs to: the nearest enabled Rigidbody on this
  // object or a parent, if any.
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned bounds.
  void GetBounds(Vector3& min, Vector3& max) const;
  // Nearest point on the collider to `position`, world space (the position
  // itself when it lies inside).
  Vector3 ClosestPoint(const Vector3& position) const;
  // The material used for contacts and wheel ground hits: `material`, or
  // the shared "Default" material.
  PhysicMaterialPtr sharedMaterial() const;

  // Joins the scene's physics world while enabled.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::Access;
  NotCopied<physics_detail::ColliderRecord*> record_;
};

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  Vector3 center{0.0f};
  Vector3 size{1.0f};
};

class SphereCollider final : public Collider {
  ENGINE_COMPONENT(SphereCollider)
 public:
  Vector3 center{0.0f};
  float radius = 0.5f;
};

class CapsuleCollider final : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
 public:
  Vector3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 = X, 1 = Y, 2 = Z
};

// Static triangle mesh (the track). Takes its mesh from `mesh`, else from
// the object's MeshFilter. A long mesh is split into square sections of
// `sectionSize` metres (meshes under 256 triangles stay whole), which keeps
// the trees of long tracks fine (docs/physics.md has the figures). On a body
// the mesh acts as its convex hull.
class MeshCollider final : public Collider {
  ENGINE_COMPONENT(MeshCollider)
 public:
  MeshPtr mesh;
  float sectionSize = 256.0f;  // m; 0 keeps the mesh whole
};

}  // namespace engine
