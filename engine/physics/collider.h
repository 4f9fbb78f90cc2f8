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

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  PhysicMaterialPtr material;  // null: the default material

  // The body this collider belongs to (on this object or a parent), if any.
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned bounds.
  void GetBounds(Vector3& min, Vector3& max) const;
  // Nearest point on the collider to `position`, world space.
  Vector3 ClosestPoint(const Vector3& position) const;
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
// the object's MeshFilter.
class MeshCollider final : public Collider {
  ENGINE_COMPONENT(MeshCollider)
 public:
  MeshPtr mesh;
};

}  // namespace engine
