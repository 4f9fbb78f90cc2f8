#pragma once
// A multicast notification from the race to the modules built on it (race
// display, cameras, sound, replay). A handler is tied to an owner object and
// is skipped, then dropped, once that owner is destroyed, so no subscriber
// has to remember to unsubscribe when its scene ends.
//
//   RaceEvents::countdownText.Subscribe(this, [this](const std::string& t) { ... });
//
// Handlers added during an Emit are first called by the next Emit; handlers
// removed during an Emit are not called again. Main thread only.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/object.h"

template <class... Args>
class RaceSignal {
 public:
  using Handler = std::function<void(Args...)>;

  // `owner` null: the handler lives until Unsubscribe(nullptr) or Clear().
  void Subscribe(const engine::Object* owner, Handler handler) {
    entries_.push_back(
        Entry{engine::Ref<engine::Object>(owner), owner != nullptr, std::move(handler), false});
  }
  void Unsubscribe(const engine::Object* owner) {
    const engine::ObjectId id = owner ? owner->id() : engine::ObjectId{};
    for (Entry& e : entries_)
      if (e.owner.id() == id) e.removed = true;
    Compact();
  }
  void Emit(Args... args) {
    ++depth_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      if (entries_[i].removed) continue;
      if (entries_[i].bound && !entries_[i].owner) {
        entries_[i].removed = true;
        continue;
      }
      // Copy: the handler may subscribe and grow the list.
      Handler handler = entries_[i].handler;
      if (handler) handler(args...);
    }
    --depth_;
    Compact();
  }
  // Live handlers (owner present or unbound).
  int subscriberCount() const {
    int n = 0;
    for (const Entry& e : entries_)
      if (!e.removed && (!e.bound || e.owner)) ++n;
    return n;
  }
  void Clear() {
    for (Entry& e : entries_) e.removed = true;
    Compact();
  }

 private:
  struct Entry {
    engine::Ref<engine::Object> owner;
    bool bound;
    Handler handler;
    bool removed;
  };
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }
  std::vector<Entry> entries_;
  int depth_ = 0;
};
