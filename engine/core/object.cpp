/*
 * Hands out registry slots to objects and makes old ids stop resolving once a slot is released.
 * Construction takes a slot; destruction bumps its generation and puts the index on a free list
 * for reuse. While a CloneRemap is active, a copied object takes the id reserved for it, if there
 * is one.
 */
#include "engine/core/object.h"

#include <vector>

#include "engine/core/assert.h"

namespace engine {
namespace {
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}
uint64_t gLive = 0;
uint64_t gSerial = 0;
CloneRemap* gRemap = nullptr;
}  // namespace

ObjectId ObjectRegistry::Reserve() {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].used = true;
  // Until Bind fills this in, a reserved id resolves to null.
  slots[index].object = nullptr;
  ++gLive;
  return ObjectId{index, slots[index].generation};
}

ObjectId ObjectRegistry::Register(Object* object) {
  const ObjectId id = Reserve();
  Bind(id, object);
  return id;
}

void ObjectRegistry::Bind(ObjectId id, Object* object) {
  auto& slots = Slots();
  ENGINE_ASSERT(id.index < slots.size() && slots[id.index].generation == id.generation,
                "binding a stale object id");
  slots[id.index].object = object;
}

void ObjectRegistry::Release(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return;
  Slot& slot = slots[id.index];
  if (slot.generation != id.generation || !slot.used) return;
  slot.object = nullptr;
  slot.used = false;
  // Releasing {5, 1} leaves slot 5 at generation 2, so the old id no longer matches and the slot's
  // next user gets {5, 2}.
  ++slot.generation;
  FreeList().push_back(id.index);
  --gLive;
}

uint64_t ObjectRegistry::liveCount() { return gLive; }

// Remaps nest as a stack, so they must be destroyed in reverse order of creation.
CloneRemap::CloneRemap() : previous_(gRemap) { gRemap = this; }
CloneRemap::~CloneRemap() { gRemap = previous_; }

const ObjectId* CloneRemap::Lookup(ObjectId from) {
  if (!gRemap || !from) return nullptr;
  auto it = gRemap->map_.find(from.index);
  // The map is keyed by index alone; comparing generations rejects an older id of a reused slot.
  if (it == gRemap->map_.end() || it->second.fromGeneration != from.generation) return nullptr;
  return &it->second.to;
}

Object::Object() : id_(ObjectRegistry::Register(this)), serial_(++gSerial) {}

// destroying_ is not copied, so a copy starts out alive.
Object::Object(const Object& other) : serial_(++gSerial) {
  if (const ObjectId* reserved = CloneRemap::Lookup(other.id_)) {
    id_ = *reserved;
    ObjectRegistry::Bind(id_, this);
  } else {
    id_ = ObjectRegistry::Register(this);
  }
}

Object::~Object() { ObjectRegistry::Release(id_); }

}  // namespace engine
