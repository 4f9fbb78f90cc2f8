/*
 * Connects collider components to the physics world and answers geometric questions about them.
 * Enabling a collider in a running scene hands it to that scene's world; disabling or destroying
 * it takes it out again through the record it holds, where a null record means it is not
 * registered. The bounds and closest-point queries work from the component's fields and its
 * Transform as they are now, not from Bullet shapes, so they also serve unregistered colliders and
 * see edits before the world does.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

namespace engine {

using physics_detail::Access;

namespace {

// Closest point to p on triangle abc (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
  // Tests the corner and edge regions first and falls through to the face. With a = (0,0,0), b =
  // (2,0,0), c = (0,2,0) and p = (1,-1,0), d1 = 2, d3 = -2 and vc = -8, so edge ab answers with a
  // + ab * 0.5 = (1,0,0).
  const Vector3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vector3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Here p projects inside the triangle; va, vb and vc are its weights for a, b and c up to a
  // common factor, which denom removes.
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A capsule no taller than its two caps gives a segment of zero length; t = 0 then avoids
  // dividing by zero.
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

// World-space capsule; a and b are the centres of the end caps, not the tips.
struct Capsule {
  Vector3 a, b;
  float radius;
};

Capsule CapsuleOf(const CapsuleCollider& c) {
  const Transform* t = c.transform();
  const Vector3 s = glm::abs(t->lossyScale());
  const int axis = std::clamp(c.direction, 0, 2);
  // Scales as MakeShape does, so queries agree with the simulated shape. Radius 0.5, height 2,
  // direction 1 and scale (1,3,2) give r = 1 and h = 6, with cap centres 2 m either side of the
  // middle.
  const float r = std::abs(c.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float h = std::max(std::abs(c.height) * s[axis], 2.0f * r);
  Vector3 dir{0.0f};
  dir[axis] = 1.0f;
  const Vector3 centre = t->TransformPoint(c.center);
  const Vector3 along = t->rotation() * dir * (0.5f * h - r);
  return {centre - along, centre + along, r};
}

void Grow(Vector3& mn, Vector3& mx, const Vector3& p) {
  mn = glm::min(mn, p);
  mx = glm::max(mx, p);
}

}  // namespace

Collider::~Collider() {
  // Catches a collider destroyed while still registered, so the world keeps no pointer to it.
  if (auto* rec = *record_) rec->world->RemoveCollider(*this);
}

void Collider::OnEnable() {
  Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
  if (!scene || !scene->running()) return;
  PhysicsWorld::Of(*scene).impl().AddCollider(*this);
}

void Collider::OnDisable() {
  if (auto* rec = *record_) rec->world->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!gameObject()) return nullptr;
  // The walk starts at the collider's own object, so the nearest body wins; a disabled or dying
  // one is passed over and the search goes on upwards.
  for (Transform* t = transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* rb = ComponentCast<Rigidbody>(c.get()); rb && !rb->IsDestroying() && rb->enabled())
        return rb;
  return nullptr;
}

PhysicMaterialPtr Collider::sharedMaterial() const {
  static const PhysicMaterialPtr fallback = PhysicMaterial::Get("Default");
  return material ? material : fallback;
}

void Collider::GetBounds(Vector3& mn, Vector3& mx) const {
  const Transform* t = transform();
  // Starts inside out so that the first Grow sets both corners.
  mn = Vector3(1e30f);
  mx = Vector3(-1e30f);
  if (auto* box = dynamic_cast<const BoxCollider*>(this)) {
    for (int i = 0; i < 8; ++i) {
      // The low three bits of i pick the signs: i = 5 gives (0.5, -0.5, 0.5).
      const Vector3 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
      Grow(mn, mx, t->TransformPoint(box->center + corner * box->size));
    }
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(this)) {
    const Vector3 s = glm::abs(t->lossyScale());
    const float r = std::abs(sphere->radius) * std::max({s.x, s.y, s.z});
    const Vector3 c = t->TransformPoint(sphere->center);
    Grow(mn, mx, c - Vector3(r));
    Grow(mn, mx, c + Vector3(r));
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(this)) {
    const Capsule cap = CapsuleOf(*capsule);
    for (const Vector3& e : {cap.a, cap.b}) {
      Grow(mn, mx, e - Vector3(cap.radius));
      Grow(mn, mx, e + Vector3(cap.radius));
    }
  } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(this)) {
    const Mesh* mesh = meshCollider->mesh.get();
    if (!mesh)
      if (const auto* f = GetComponent<MeshFilter>()) mesh = f->mesh.get();
    if (mesh)
      for (const Vector3& v : mesh->vertices) Grow(mn, mx, t->TransformPoint(v));
  }
  // Still inside out means nothing was added, as with a missing or empty mesh; the bounds shrink
  // to the object's position.
  if (mn.x > mx.x) mn = mx = t->position();
}

Vector3 Collider::ClosestPoint(const Vector3& p) const {
  const Transform* t = transform();
  if (auto* box = dynamic_cast<const BoxCollider*>(this)) {
    // In local space the box is axis-aligned, so clamping per component finds the point. The abs
    // keeps the lower limit below the upper for a negative size.
    const Vector3 local = t->InverseTransformPoint(p) - box->center;
    const Vector3 half = glm::abs(box->size) * 0.5f;
    return t->TransformPoint(box->center + glm::clamp(local, -half, half));
  }
  if (auto* sphere = dynamic_cast<const SphereCollider*>(this)) {
    const Vector3 s = glm::abs(t->lossyScale());
    const float r = std::abs(sphere->radius) * std::max({s.x, s.y, s.z});
    const Vector3 c = t->TransformPoint(sphere->center);
    const Vector3 d = p - c;
    const float len = Vec3::Magnitude(d);
    // The early return for inside points also covers len = 0, which would otherwise divide by
    // zero.
    return len <= r ? p : c + d * (r / len);
  }
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(this)) {
    const Capsule cap = CapsuleOf(*capsule);
    // Once the nearest axis point is known, the rest is the sphere case around it.
    const Vector3 axis = ClosestOnSegment(p, cap.a, cap.b);
    const Vector3 d = p - axis;
    const float len = Vec3::Magnitude(d);
    return len <= cap.radius ? p : axis + d * (cap.radius / len);
  }
  if (auto* meshCollider = dynamic_cast<const MeshCollider*>(this)) {
    const Mesh* mesh = meshCollider->mesh.get();
    if (!mesh)
      if (const auto* f = GetComponent<MeshFilter>()) mesh = f->mesh.get();
    if (!mesh) return t->position();
    Vector3 best = t->position();
    float bestDist = 1e30f;
    const size_t n = mesh->vertices.size();
    // Writing i + 2 on the left drops an incomplete last triangle and avoids unsigned wrap-around
    // on an empty list.
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
      const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
      if (a >= n || b >= n || c >= n) continue;
      const Vector3 q = ClosestOnTriangle(p, t->TransformPoint(mesh->vertices[a]),
                                          t->TransformPoint(mesh->vertices[b]),
                                          t->TransformPoint(mesh->vertices[c]));
      const float d = Vec3::SqrMagnitude(q - p);
      // Squared distances order the same way as distances; if no triangle is usable, best stays at
      // the object's position.
      if (d < bestDist) bestDist = d, best = q;
    }
    return best;
  }
  return t->position();
}

}  // namespace engine
