#pragma once
// Copies of hierarchies. The copy's root is named "<name>(Clone)"; handles
// that pointed inside the original point at the matching part of the copy.
#include "engine/scene/game_object.h"

namespace engine {

class Scene;

// A copy in the active scene (or the parent's scene), at the original's
// local pose under `parent`.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// A copy in the given scene, root-level.
GameObject* Instantiate(const GameObject* original, Scene& scene);

template <class T>
T* Instantiate(const T* originalComponent, const Vector3& position, const Quaternion& rotation) {
  GameObject* copy = Instantiate(originalComponent->gameObject(), position, rotation);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

}  // namespace engine
