#include "engine/scene/instantiate.h"

#include <string>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {

class Instantiator {
 public:
  static GameObject* Copy(const GameObject* original, Scene& scene, Transform* parent,
                          const Vector3* position, const Quaternion* rotation) {
    if (!original) return nullptr;
    CloneRemap remap;
    // Pass 1: reserve an id for every object and component of the copy, so
    // handles copied in pass 2 can point at parts not yet made.
    std::vector<const GameObject*> sources;
    Collect(original, sources);
    for (const GameObject* go : sources) {
      remap.Add(go->id(), ObjectRegistry::Reserve());
      for (const auto& c : go->components()) remap.Add(c->id(), ObjectRegistry::Reserve());
    }

    // Pass 2: make the objects with all their components before any hook
    // runs, so Awake of the copy sees the whole copy.
    const bool wasRunning = scene.running_;
    scene.running_ = false;
    std::vector<GameObject*> copies;
    for (const GameObject* go : sources) {
      scene.objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*go, scene)));
      GameObject* copy = scene.objects_.back().get();
      copies.push_back(copy);
      for (const auto& c : go->components()) {
        if (c->IsDestroying()) continue;
        copy->Attach(c->Clone());
      }
    }
    // Rebuild the hierarchy with the original's child order.
    for (size_t i = 0; i < sources.size(); ++i) {
      for (Transform* child : sources[i]->transform()->children()) {
        auto it = std::find(sources.begin(), sources.end(), child->gameObject());
        GameObject* childCopy = copies[static_cast<size_t>(it - sources.begin())];
        childCopy->transform()->SetParent(copies[i]->transform(), false);
      }
    }
    GameObject* root = copies.front();
    root->SetName(original->name() + "(Clone)");
    if (parent) root->transform()->SetParent(parent, false);
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    scene.running_ = wasRunning;

    // Now the copy wakes up as if it had been created whole.
    if (scene.running_ && root->activeInHierarchy()) {
      for (GameObject* go : copies) {
        if (!go->activeInHierarchy()) continue;
        for (size_t i = 0; i < go->components_.size(); ++i)
          scene.AwakeAndEnable(go->components_[i].get());
      }
    }
    return root;
  }

 private:
  static void Collect(const GameObject* go, std::vector<const GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
  }
};

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  if (!scene) return nullptr;
  return Instantiator::Copy(original, *scene, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  if (!scene) return nullptr;
  return Instantiator::Copy(original, *scene, parent, &position, &rotation);
}

GameObject* Instantiate(const GameObject* original, Scene& scene) {
  return Instantiator::Copy(original, scene, nullptr, nullptr, nullptr);
}

}  // namespace engine
