#pragma once
// A scene owns its objects (in creation order) and its systems (the physics
// world, the navigation mesh). The frame loop drives its lifecycle phases.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {

// A per-scene service stepped with the physics (for example the physics
// world). Created on first use through Scene::GetOrAddSystem.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // One fixed step of `dt` game seconds, after the FixedUpdate calls.
  virtual void FixedStep(float /*dt*/) {}
  // After the scene's objects have run Awake/OnEnable/Start for the first time.
  virtual void OnSceneStarted() {}
};

class Scene {
 public:
  enum class Kind { Normal, Persistent, Templates };
  explicit Scene(std::string name, Kind kind = Kind::Normal);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  // Running scenes call hooks; a scene under construction or the templates
  // scene does not.
  bool running() const { return running_; }

  GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Called every frame by the systems' users: a scan of a few keys.
  template <class T>
  T* GetSystem() const {
    for (const SystemEntry& entry : systems_)
      if (entry.key == SystemKey<T>()) return static_cast<T*>(entry.system.get());
    return nullptr;
  }
  template <class T, class... Args>
  T& GetOrAddSystem(Args&&... args) {
    if (T* existing = GetSystem<T>()) return *existing;
    auto system = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& ref = *system;
    systems_.push_back(SystemEntry{SystemKey<T>(), std::move(system)});
    return ref;
  }

  // Lifecycle, driven by the scene manager and the frame loop.
  void Activate();  // Awake+OnEnable of every active component, then Start
  void RunEarlyFixedUpdate();
  void RunFixedUpdate();
  void StepSystems(float dt);
  void RunStart();
  void RunUpdate();
  void RunLateUpdate();
  void ProcessDestroys();
  // Destroys every object (OnDisable/OnDestroy) and then the systems.
  void Unload();

  // Used by GameObject and the destroy functions.
  void RegisterComponent(Component* component);
  void MarkForDestroy(GameObject* object);
  void MarkForDestroy(Component* component);
  void DestroyNow(GameObject* object);
  std::unique_ptr<GameObject> TakeObject(GameObject* object);
  void AdoptObject(std::unique_ptr<GameObject> object);
  const std::vector<Component*>& liveComponents() const { return live_; }
  // Puts a component resumed by ResumeUpdate back into the Update list.
  void RelistUpdate(Component* component);

  // Test seam. Components run EarlyFixedUpdate, FixedUpdate, Update and
  // LateUpdate in the order they were created. A non-zero seed makes every scene created from
  // then on number its components in a fixed shuffle of that order instead
  // (the same seed, the same shuffle), as if the builders had added them in
  // another order; 0 puts creation order back. Tests use it to show that a
  // race does not depend on which component was added first.
  static void ShuffleHookOrder(uint64_t seed);

 private:
  friend class GameObject;
  friend class Instantiator;
  void AwakeAndEnable(Component* c);
  void StartIfDue(Component* c, bool force);
  void TearDown(GameObject* object);
  void TearDown(Component* c);
  void EraseObject(GameObject* object);
  // The per-frame hooks: `hooked_` lists, for each of EarlyFixedUpdate,
  // FixedUpdate, Update and LateUpdate, the components that may still have it, in creation
  // order (a subsequence of live_; nulls compacted at frame end). Each entry
  // keeps its component's order, so a resumed one finds its place by a
  // binary search even among nulls.
  enum Hook { kEarlyFixedHook, kFixedHook, kUpdateHook, kLateHook, kHookCount };
  struct HookEntry {
    Component* component;
    uint64_t order;
  };
  void Track(Component* c);
  void Untrack(Component* c);
  template <Hook H>
  void RunHook();

  std::string name_;
  Kind kind_;
  bool running_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> live_;  // creation order; nulls compacted at frame end
  std::vector<HookEntry> hooked_[kHookCount];
  bool holes_ = false;  // live_ or hooked_ hold nulls to compact
  uint64_t nextOrder_ = 0;
  uint64_t NextOrder();
  uint64_t shuffleSeed_ = 0;    // ShuffleHookOrder's seed when the scene was made
  bool hooksUnsorted_ = false;  // a shuffled order was appended out of place
  void SortHooks();
  // The running Update pass: the entry being called and the end of the
  // entries it calls (a relisted component may shift both).
  bool inUpdatePass_ = false;
  size_t passCursor_ = 0, passEnd_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  template <class T>
  static const void* SystemKey() {
    static const char key = 0;
    return &key;
  }
  // In creation order; a torn-down system reads null until the list clears.
  struct SystemEntry {
    const void* key;
    std::unique_ptr<SceneSystem> system;
  };
  std::vector<SystemEntry> systems_;
  void DestroySystems();
};

}  // namespace engine
