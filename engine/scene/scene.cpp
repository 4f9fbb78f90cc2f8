#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/behaviour.h"
#include "engine/time/time.h"

namespace engine {

namespace {
uint64_t gHookOrderSeed = 0;

// A bijection of 64-bit numbers (the splitmix64 finaliser): distinct
// creation counts get distinct, well-mixed places.
uint64_t Mix(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}
}  // namespace

void Scene::ShuffleHookOrder(uint64_t seed) { gHookOrderSeed = seed; }

Scene::Scene(std::string name, Kind kind)
    : name_(std::move(name)), kind_(kind), shuffleSeed_(gHookOrderSeed) {}

uint64_t Scene::NextOrder() {
  const uint64_t n = nextOrder_++;
  return shuffleSeed_ == 0 ? n : Mix(n ^ Mix(shuffleSeed_));
}

void Scene::SortHooks() {
  hooksUnsorted_ = false;
  for (auto& list : hooked_)
    std::stable_sort(list.begin(), list.end(),
                     [](const HookEntry& a, const HookEntry& b) { return a.order < b.order; });
}

Scene::~Scene() {
  // Unload runs the hooks; here only memory goes (children before parents is
  // not needed: links are dropped first).
  for (auto& go : objects_) {
    go->transform()->parent_ = nullptr;
    go->transform()->children_.clear();
  }
  live_.clear();
  for (auto& list : hooked_) list.clear();
  pendingStart_.clear();
  objects_.clear();
  DestroySystems();
}

void Scene::DestroySystems() {
  // Last made, first gone: a later system may use an earlier one.
  for (size_t i = systems_.size(); i-- > 0;) systems_[i].system.reset();
  systems_.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), *this)));
  GameObject* go = objects_.back().get();
  go->AddComponent<Transform>();
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& go : objects_)
    if (!go->transform()->parent() && !go->IsDestroying()) roots.push_back(go.get());
  return roots;
}

void Scene::RegisterComponent(Component* c) {
  c->order_ = NextOrder();
  live_.push_back(c);
  Track(c);
  pendingStart_.push_back(c);
}

void Scene::AwakeAndEnable(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->IsDestroying() || !c->gameObject()->activeInHierarchy()) return;
  if (c->IsEnabled() && !c->enableCalled_) {
    c->enableCalled_ = true;
    c->OnEnable();
  }
}

void Scene::Activate() {
  running_ = true;
  // Awake and OnEnable of everything built, in creation order, then Start:
  // all of it before the first frame.
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (c && !c->IsDestroying() && c->gameObject()->activeInHierarchy()) AwakeAndEnable(c);
  }
  std::vector<Component*> due(pendingStart_.begin(), pendingStart_.end());
  for (Component* c : due) StartIfDue(c, true);
  // Index loops: a system may add another while it runs.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnSceneStarted();
}

void Scene::StartIfDue(Component* c, bool force) {
  if (!c || c->started_ || c->IsDestroying() || !c->awoken_) return;
  if (!force && c->createdFrame_ >= Time::frameCount) return;
  if (!c->isActiveAndEnabled()) return;
  c->started_ = true;
  auto it = std::find(pendingStart_.begin(), pendingStart_.end(), c);
  if (it != pendingStart_.end()) *it = nullptr;
  c->Start();
}

void Scene::RunStart() {
  if (pendingStart_.empty()) return;
  const std::vector<Component*> due(pendingStart_.begin(), pendingStart_.end());
  for (Component* c : due) StartIfDue(c, false);
  pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr),
                      pendingStart_.end());
}

// A component whose bit is clear never has the hook again (the default
// hook clears it on its first call), so it leaves the list: its entry is
// nulled here and the list compacted at the frame's end.
template <Scene::Hook H>
void Scene::RunHook() {
  constexpr uint8_t bit = H == kEarlyFixedHook ? Component::kEarlyFixedUpdate
                          : H == kFixedHook    ? Component::kFixedUpdate
                          : H == kUpdateHook   ? Component::kUpdate
                                               : Component::kLateUpdate;
  if (hooksUnsorted_) SortHooks();
  std::vector<HookEntry>& list = hooked_[H];
  // Components added while the hooks run wait for the next pass.
  size_t count = list.size();
  size_t i = 0;
  if constexpr (H == kUpdateHook) inUpdatePass_ = true;
  for (; i < count; ++i) {
    Component* c = list[i].component;
    if (!c) continue;
    if (!(c->hooks_ & bit)) {
      list[i].component = nullptr;
      holes_ = true;
      continue;
    }
    if constexpr (H == kUpdateHook) {
      if (c->updatePaused_) {
        list[i].component = nullptr;
        c->inUpdateList_ = false;
        holes_ = true;
        continue;
      }
    }
    // isActiveAndEnabled, spelt out: this runs for every hooked component.
    const GameObject* go = c->gameObject_;
    if (!c->started_ || c->IsDestroying() || !go || !go->activeInHierarchy() || !c->IsEnabled())
      continue;
    if constexpr (H == kEarlyFixedHook) {
      c->EarlyFixedUpdate();
    } else if constexpr (H == kFixedHook) {
      c->FixedUpdate();
    } else if constexpr (H == kUpdateHook) {
      passCursor_ = i;
      passEnd_ = count;
      c->Update();
      // A component relisted from inside Update may have moved this one.
      i = passCursor_;
      count = passEnd_;
      if (c->updatePaused_) {
        list[i].component = nullptr;
        c->inUpdateList_ = false;
        holes_ = true;
      }
    } else {
      c->LateUpdate();
    }
  }
  if constexpr (H == kUpdateHook) inUpdatePass_ = false;
}

void Scene::RelistUpdate(Component* c) {
  if (hooksUnsorted_ && !inUpdatePass_) SortHooks();
  std::vector<HookEntry>& list = hooked_[kUpdateHook];
  const auto at =
      std::upper_bound(list.begin(), list.end(), c->order_,
                       [](uint64_t order, const HookEntry& e) { return order < e.order; });
  const size_t p = static_cast<size_t>(at - list.begin());
  list.insert(at, HookEntry{c, c->order_});
  c->inUpdateList_ = true;
  if (!inUpdatePass_) return;
  // Before the running entry: its turn this frame has passed (next frame).
  // Between it and the end of the pass: called later in this pass.
  if (p <= passCursor_) {
    ++passCursor_;
    ++passEnd_;
  } else if (p < passEnd_) {
    ++passEnd_;
  }
}

void Scene::RunEarlyFixedUpdate() { RunHook<kEarlyFixedHook>(); }

void Scene::RunFixedUpdate() { RunHook<kFixedHook>(); }

void Scene::StepSystems(float dt) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->FixedStep(dt);
}

void Scene::RunUpdate() { RunHook<kUpdateHook>(); }

void Scene::RunLateUpdate() { RunHook<kLateHook>(); }

void Scene::Track(Component* c) {
  // Creation order only grows; a shuffled one is put in place before the
  // next pass (a component added during a pass waits for the next anyway).
  if (!hooked_[0].empty() && hooked_[0].back().order > c->order_) hooksUnsorted_ = true;
  for (auto& list : hooked_) list.push_back(HookEntry{c, c->order_});
  c->inUpdateList_ = true;
}

void Scene::Untrack(Component* c) {
  for (auto& list : hooked_)
    for (HookEntry& e : list)
      if (e.component == c) e.component = nullptr;
  c->inUpdateList_ = false;
  holes_ = true;
}

void Scene::MarkForDestroy(GameObject* object) {
  if (!object || object->destroying_) return;
  destroyObjects_.emplace_back(object);
  // The whole hierarchy stops taking part in the frame at once.
  std::vector<GameObject*> doomed{object};
  for (size_t i = 0; i < doomed.size(); ++i) {
    doomed[i]->destroying_ = true;
    for (const auto& c : doomed[i]->components_) c->destroying_ = true;
    for (Transform* child : doomed[i]->transform()->children())
      doomed.push_back(child->gameObject());
  }
}

void Scene::MarkForDestroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
  destroyComponents_.emplace_back(component);
}

void Scene::TearDown(Component* c) {
  c->destroying_ = true;
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  if (auto* b = dynamic_cast<Behaviour*>(c)) RoutineScheduler::Instance().StopAll(b);
  std::replace(live_.begin(), live_.end(), c, static_cast<Component*>(nullptr));
  Untrack(c);
  std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
}

void Scene::TearDown(GameObject* object) {
  object->destroying_ = true;
  // Components in reverse order of adding, so the Transform goes last.
  for (size_t i = object->components_.size(); i-- > 0;) TearDown(object->components_[i].get());
}

void Scene::DestroyNow(GameObject* object) {
  if (!object) return;
  // The object and everything under it, parents before children.
  std::vector<GameObject*> doomed;
  doomed.push_back(object);
  for (size_t i = 0; i < doomed.size(); ++i)
    for (Transform* child : doomed[i]->transform()->children())
      doomed.push_back(child->gameObject());
  for (GameObject* go : doomed) TearDown(go);
  object->transform()->DetachFromParent();
  for (GameObject* go : doomed) {
    go->transform()->parent_ = nullptr;
    go->transform()->children_.clear();
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [&](const std::unique_ptr<GameObject>& go) {
                                  return std::find(doomed.begin(), doomed.end(), go.get()) !=
                                         doomed.end();
                                }),
                 objects_.end());
}

void Scene::ProcessDestroys() {
  // OnDestroy may ask for more destroys: keep going until none are left.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (const Ref<Component>& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      TearDown(c);
      auto& list = c->gameObject()->components_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [&](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                 list.end());
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (const Ref<GameObject>& ref : objects)
      if (GameObject* go = ref.Get()) DestroyNow(go);
  }
  // Most frames nothing left the lists.
  if (!holes_) return;
  holes_ = false;
  live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
  for (auto& list : hooked_)
    std::erase_if(list, [](const HookEntry& e) { return e.component == nullptr; });
}

void Scene::Unload() {
  for (GameObject* root : GetRootGameObjects()) DestroyNow(root);
  ProcessDestroys();
  // Objects destroyed from OnDestroy of others may remain; drop them all.
  while (!objects_.empty()) DestroyNow(objects_.front()->transform()->root()->gameObject());
  running_ = false;
  DestroySystems();
  live_.clear();
  for (auto& list : hooked_) list.clear();
  pendingStart_.clear();
}

std::unique_ptr<GameObject> Scene::TakeObject(GameObject* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const std::unique_ptr<GameObject>& p) { return p.get() == object; });
  ENGINE_ASSERT(it != objects_.end(), "object is not in this scene");
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  for (const auto& c : owned->components_) {
    std::replace(live_.begin(), live_.end(), c.get(), static_cast<Component*>(nullptr));
    Untrack(c.get());
    std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(),
                 static_cast<Component*>(nullptr));
  }
  return owned;  // the nulls left in live_ go at the end of the frame
}

void Scene::AdoptObject(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  for (const auto& c : object->components_) {
    c->order_ = NextOrder();
    live_.push_back(c.get());
    Track(c.get());
    if (!c->started_) pendingStart_.push_back(c.get());
  }
  objects_.push_back(std::move(object));
}

}  // namespace engine
