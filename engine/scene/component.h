#pragma once
// A Component is a piece of behaviour or data attached to a GameObject. The
// engine calls its hooks in the order of the frame loop (docs/engine.md):
// Awake (once, when its object is first active), OnEnable, Start (once,
// before its first Update), EarlyFixedUpdate and FixedUpdate (the two phases
// of a physics step), Update, LateUpdate, OnDisable, OnDestroy, and the
// contact hooks from the physics step.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // A deep copy for Instantiate: the copy-constructor runs with handle
  // remapping on. Declared in each concrete class with ENGINE_COMPONENT.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // The concrete type's key (ENGINE_COMPONENT).
  virtual const void* TypeKey() const = 0;

  // Enabled in the Behaviour sense; plain components are always enabled.
  virtual bool IsEnabled() const { return true; }
  // Active in hierarchy and enabled: the hooks run.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A physics step runs EarlyFixedUpdate of every component, then
  // FixedUpdate of every component: what one component writes in the first
  // phase (a driver's inputs) another reads in the second (its vehicle),
  // whichever of them was added first.
  virtual void EarlyFixedUpdate() { hooks_ &= ~kEarlyFixedUpdate; }
  virtual void FixedUpdate() { hooks_ &= ~kFixedUpdate; }
  virtual void Update() { hooks_ &= ~kUpdate; }
  virtual void LateUpdate() { hooks_ &= ~kLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contact hooks, called after the physics step that found the contact.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

 protected:
  // Takes the component out of its scene's Update calls until ResumeUpdate,
  // for a component with nothing to do for a while (an idle emitter): it
  // then costs the frame nothing. Resumed, it takes its place in creation
  // order again, this very frame if the Update pass has not reached it yet.
  void PauseUpdate() { updatePaused_ = true; }
  void ResumeUpdate();
  bool updatePaused() const { return updatePaused_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Behaviour;
  friend class Instantiator;

  // The default per-frame hooks clear their bit on the first call, so the
  // loop stops calling hooks a component does not override.
  static constexpr uint8_t kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kEarlyFixedUpdate = 8;
  uint8_t hooks_ = kEarlyFixedUpdate | kFixedUpdate | kUpdate | kLateUpdate;

  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  uint64_t createdFrame_ = 0;
  uint64_t order_ = 0;         // place in its scene's creation order
  bool updatePaused_ = false;  // PauseUpdate
  bool inUpdateList_ = false;  // has an entry in the scene's Update list
};

// Declares Clone() for a concrete component type: the copy-constructor does
// the work, so runtime-only members should be wrapped in NotCopied<>. It
// also gives the type a key, so look-ups of final types skip dynamic_cast.
#define ENGINE_COMPONENT(Type)                                     \
 public:                                                           \
  std::unique_ptr<::engine::Component> Clone() const override {    \
    return std::make_unique<Type>(*this);                          \
  }                                                                \
  static const void* StaticTypeKey() {                             \
    static const char key = 0;                                     \
    return &key;                                                   \
  }                                                                \
  const void* TypeKey() const override { return StaticTypeKey(); } \
                                                                   \
 private:

// A member that is not copied by Instantiate: the copy gets a default value.
// For runtime state (physics bodies, running effects) of components.
template <class T>
struct NotCopied {
  T value{};
  NotCopied() = default;
  NotCopied(const NotCopied&) : value{} {}
  NotCopied& operator=(const NotCopied&) { return *this; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
};

// `c` as a T, or null. Final component types compare their key (cheap);
// others go through dynamic_cast.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
    return c && c->TypeKey() == T::StaticTypeKey() ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace engine
