#pragma once
// Base of everything the engine owns in a scene (objects and components) and
// the handles that refer to them.
//
// Every Object holds a slot in one process-wide registry: an index and a
// generation. A `Ref<T>` stores that pair; once the object is destroyed the
// slot's generation moves on and every Ref to it reads as null. Refs are what
// components keep across frames; a raw pointer from `Get()` is for use inside
// one function only.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;

struct ObjectId {
  uint32_t index = 0;  // 0 is never used: a default ObjectId is null
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

class ObjectRegistry {
 public:
  static ObjectId Register(Object* object);
  // Reserves a slot that an object created later (a clone) will take.
  static ObjectId Reserve();
  static void Bind(ObjectId id, Object* object);
  static void Release(ObjectId id);
  // Inline: every handle read in a frame comes through here.
  static Object* Resolve(ObjectId id) {
    const std::vector<Slot>& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static uint64_t liveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool used = false;
  };
  static std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty: the null handle
    return slots;
  }
};

// While an Instantiate copies a hierarchy, Object and Ref copies consult the
// active remap: ids inside the copied hierarchy map to the copy's ids.
class CloneRemap {
 public:
  CloneRemap();
  ~CloneRemap();
  CloneRemap(const CloneRemap&) = delete;
  CloneRemap& operator=(const CloneRemap&) = delete;

  void Add(ObjectId from, ObjectId to) { map_[from.index] = Entry{from.generation, to}; }
  static const ObjectId* Lookup(ObjectId from);

 private:
  struct Entry {
    uint32_t fromGeneration;
    ObjectId to;
  };
  std::unordered_map<uint32_t, Entry> map_;
  CloneRemap* previous_;
};

class Object {
 public:
  Object();
  // A copy is a new object with its own id (the reserved one while cloning).
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }
  // Creation order across the process; look-ups by type return in this order.
  uint64_t serial() const { return serial_; }
  // Destroy has been asked for; the object goes at the end of the frame.
  bool IsDestroying() const { return destroying_; }

 protected:
  friend class Scene;
  friend class GameObject;
  bool destroying_ = false;

 private:
  ObjectId id_;
  uint64_t serial_;
};

// Generation-checked handle to an Object of type T. Reads as null once the
// object is destroyed. Copying a Ref during Instantiate remaps it into the
// copy when it pointed inside the copied hierarchy.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) : id_(object ? object->id() : ObjectId{}) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : id_(other.id()) {}
  Ref(const Ref& other) : id_(Remapped(other.id_)) {}
  Ref& operator=(const Ref& other) {
    id_ = other.id_;
    return *this;
  }
  Ref& operator=(const T* object) {
    id_ = object ? object->id() : ObjectId{};
    return *this;
  }

  T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  ObjectId id() const { return id_; }

  // Ref to a base type turned into a Ref to a derived type; null when the
  // object is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  static ObjectId Remapped(ObjectId id) {
    if (const ObjectId* to = CloneRemap::Lookup(id)) return *to;
    return id;
  }
  ObjectId id_;
};

}  // namespace engine
