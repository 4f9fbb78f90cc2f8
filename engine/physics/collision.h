#pragma once
// What a contact callback receives.
#include <vector>

#include "engine/math/vector.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // pointing from the other collider towards this one
  float separation = 0.0f;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other body, if any
  GameObject* gameObject = nullptr;  // the other collider's object
  Vector3 relativeVelocity{0.0f};
  Vector3 impulse{0.0f};
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
