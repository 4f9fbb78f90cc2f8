/*
 * Creates, finds, activates and destroys game objects, while Scene keeps the storage and the hook
 * lists. SetActive first refreshes the cached activeInHierarchy_ flags of the whole subtree, then
 * walks it again to run the hooks. Components join through Attach, which links and registers them
 * and, in a running scene, wakes them. Destroy only marks its target, at once or after a delay,
 * and Scene removes it later.
 */
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}

// The copy has no parent yet, so its cached hierarchy flag starts from its own flag alone, even if
// the original sits under an inactive parent.
GameObject::GameObject(const GameObject& original, Scene& scene)
    : Object(original),
      name_(original.name_),
      tag_(original.tag_),
      layer_(original.layer_),
      activeSelf_(original.activeSelf_),
      activeInHierarchy_(original.activeSelf_),
      scene_(&scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  Scene* scene = SceneManager::GetActiveScene();
  ENGINE_ASSERT(scene, "no active scene to create an object in");
  return scene->CreateGameObject(std::move(name));
}

GameObject* GameObject::Create(std::string name, Scene& scene) {
  return scene.CreateGameObject(std::move(name));
}

namespace {
// A true result from `pred` ends the search across all the scenes, not just the current one;
// returning false visits every active object.
template <class Pred>
void ForEachActiveObject(Pred pred) {
  for (Scene* scene : SceneManager::RunningScenes())
    for (const auto& go : scene->objects())
      if (!go->IsDestroying() && go->activeInHierarchy())
        if (pred(go.get())) return;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  ForEachActiveObject([&](GameObject* go) {
    if (go->name() != name) return false;
    found = go;
    return true;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ForEachActiveObject([&](GameObject* go) {
    if (go->tag() != tag) return false;
    found = go;
    return true;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  ForEachActiveObject([&](GameObject* go) {
    if (go->tag() == tag) out.push_back(go);
    return false;
  });
  return out;
}

void GameObject::SetLayer(int layer) { layer_ = layer; }

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* child : transform_->children()) child->gameObject()->SetLayerRecursively(layer);
}

// Works from the top down and trusts the parent's cached flag, so that one must be right already.
// A child with its own flag on under an inactive parent gets true && false = false, and passes
// that on.
void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_ ? transform_->parent() : nullptr;
  activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  if (!transform_) return;
  for (Transform* child : transform_->children()) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent the object stays inactive whichever way its own flag goes, so the
  // flag is stored but no hook runs.
  const bool parentActive =
      !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  if (parentActive) OnHierarchyActiveChanged(active);
}

void GameObject::OnHierarchyActiveChanged(bool nowActive, bool self) {
  // A descendant whose own flag is off was inactive before and stays so, and with it everything
  // below it.
  if (!self && !activeSelf_) return;
  if (!scene_->running()) return;
  if (nowActive) {
    // Indexed because a hook may add components and reallocate the vector. One added that way was
    // already woken by Attach; awoken_ and enableCalled_ keep this loop from repeating its hooks.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->IsDestroying()) continue;
      scene_->AwakeAndEnable(c);
      if (!activeInHierarchy()) return;  // a hook turned us off again
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
      // Outside the enableCalled_ test on purpose: SetEnabled(false) leaves routines running, so a
      // disabled behaviour may still have some to stop here.
      if (auto* b = dynamic_cast<Behaviour*>(c)) RoutineScheduler::Instance().StopAll(b);
    }
  }
  // Copy: a hook may re-parent children.
  std::vector<Transform*> children = transform_->children();
  for (Transform* child : children) {
    // A child that a hook moved elsewhere is no longer part of this change.
    if (child->parent() == transform_)
      child->gameObject()->OnHierarchyActiveChanged(nowActive, false);
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  // Scene compares this with the current frame, so a component added while the scene runs gets its
  // Start in a later frame.
  c->createdFrame_ = Time::frameCount;
  components_.push_back(std::move(component));
  if (auto* t = dynamic_cast<Transform*>(c)) {
    ENGINE_ASSERT(!transform_, "an object has exactly one Transform");
    transform_ = t;
  }
  scene_->RegisterComponent(c);
  // Must follow the linking and registering above, since Awake may use them. In a scene that is
  // not running the wake-up is left to Scene::Activate, or to Instantiate, which turns running off
  // until the copy is whole.
  if (scene_->running() && activeInHierarchy()) scene_->AwakeAndEnable(c);
}

void Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds > 0.0f) {
    // A delayed destroy rides on a tiny routine owned by nobody: the
    // scheduler keeps it in the scene manager's persistent list.
    Ref<GameObject> ref(object);
    struct Delayed {
      // Parameters are taken by value so that they live in the coroutine's frame after Destroy has
      // returned. The Ref gives null if the object went away during the wait, and nothing more
      // happens.
      static Routine Run(Ref<GameObject> target, float seconds) {
        co_await WaitForSeconds(seconds);
        if (GameObject* go = target.Get()) Destroy(go);
      }
    };
    RoutineScheduler::Instance().StartDetached(Delayed::Run(ref, delaySeconds));
    return;
  }
  object->scene()->MarkForDestroy(object);
}

void Destroy(Component* component, float delaySeconds) {
  if (!component) return;
  if (delaySeconds > 0.0f) {
    Ref<Component> ref(component);
    struct Delayed {
      static Routine Run(Ref<Component> target, float seconds) {
        co_await WaitForSeconds(seconds);
        if (Component* c = target.Get()) Destroy(c);
      }
    };
    RoutineScheduler::Instance().StartDetached(Delayed::Run(ref, delaySeconds));
    return;
  }
  // Scene and GameObject use transform_ without a null check, so an object must keep its Transform
  // until it goes itself.
  ENGINE_ASSERT(!dynamic_cast<Transform*>(component), "destroy the GameObject, not its Transform");
  component->gameObject()->scene()->MarkForDestroy(component);
}

void DestroyImmediate(GameObject* object) {
  if (object) object->scene()->DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform()->root();
  GameObject* rootObject = root->gameObject();
  Scene* from = rootObject->scene();
  Scene& to = SceneManager::PersistentScene();
  if (from == &to) return;
  // Move the whole hierarchy, keeping creation order.
  std::vector<GameObject*> moving;
  // Collected first, because TakeObject erases from the very list this loop walks.
  for (const auto& go : from->objects())
    if (go->transform()->IsChildOf(root)) moving.push_back(go.get());
  // AdoptObject gives each component a new place in the target scene's order. Awake and OnEnable
  // are not run again, and only components not yet started wait for Start.
  for (GameObject* go : moving) to.AdoptObject(from->TakeObject(go));
}

}  // namespace engine
