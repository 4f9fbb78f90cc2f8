#pragma once
// A multicast event shared by every vehicle (static members of the
// controller). Handlers run in the order they subscribed; a handler may
// subscribe or unsubscribe during a call: a new one runs from the next call,
// a removed one does not run again.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class VexaEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns the id to unsubscribe with (never 0).
  int Subscribe(Handler handler) {
    handlers_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  void Unsubscribe(int id) {
    for (auto& h : handlers_)
      if (h.id == id) h.id = 0;
    if (depth_ == 0) Compact();
  }
  bool HasListeners() const {
    for (const auto& h : handlers_)
      if (h.id != 0) return true;
    return false;
  }
  void Invoke(Args... args) {
    ++depth_;
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n; ++i) {
      if (handlers_[i].id == 0) continue;
      Handler call = handlers_[i].call;  // the vector may grow during the call
      call(args...);
    }
    if (--depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& h : handlers_) h.id = 0;
    if (depth_ == 0) Compact();
  }

 private:
  struct Entry {
    int id;
    Handler call;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
  }
  std::vector<Entry> handlers_;
  int lastId_ = 0;
  int depth_ = 0;
};
