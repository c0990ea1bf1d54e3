#pragma once
// A multicast event raised by code. Listeners are called in the order they
// were added; the list is snapshotted when the event is raised, so listeners
// added or removed during a raise take effect from the next one.
//
// Copying an event (instantiation copies every component field) copies no
// code-added listener: those belong to the code that added them on the
// original.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  ListenerId AddListener(Callback cb) {
    ListenerId id = ++lastId_;
    listeners_.push_back({id, std::make_shared<Callback>(std::move(cb))});
    return id;
  }
  bool RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->id == id) {
        listeners_.erase(it);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    auto snapshot = listeners_;
    for (const auto& l : snapshot)
      (*l.callback)(args...);
  }

 private:
  struct Listener {
    ListenerId id;
    std::shared_ptr<Callback> callback;
  };
  std::vector<Listener> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
