#pragma once
// A multicast event raised by code. Listeners are called in the order they
// were added; the list is snapshotted when the event is raised, so listeners
// added or removed during a raise take effect from the next one.
//
// Copying an event (instantiation copies every component field) copies no
// code-added listener: those belong to the code that added them on the
// original.
//
// An event also holds authored listeners (from content): a target object, a
// component type and method on it, and an optional constant argument. They
// run before the code-added ones, in authored order, and are copied with the
// event; their target is a Ref, so instantiation remaps it into the copy. The
// call itself is bound per type (by the content loader), never to an instance.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class Object;

using ListenerId = uint64_t;

// The constant argument of an authored listener (none, or one value).
using ListenerArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

// Calls a method of a component type on a target object (type-level binding).
class AuthoredCall {
 public:
  virtual ~AuthoredCall() = default;
  virtual void Call(Object& target, const ListenerArgument& argument) const = 0;
};

struct AuthoredListener {
  Ref<Object> target;
  std::string component;
  std::string method;
  ListenerArgument argument;
  std::shared_ptr<const AuthoredCall> call;
};

// The authored part of every Event, reachable without knowing its arguments.
class AuthoredListeners {
 public:
  void AddAuthoredListener(AuthoredListener listener) { authored_.push_back(std::move(listener)); }
  void ClearAuthoredListeners() { authored_.clear(); }
  const std::vector<AuthoredListener>& AuthoredListenerList() const { return authored_; }

 protected:
  // Each listener whose target is alive; a missing target is skipped.
  void InvokeAuthored() const;

 private:
  std::vector<AuthoredListener> authored_;
};

template <class... Args>
class Event : public AuthoredListeners {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other) : AuthoredListeners(other) {}
  Event& operator=(const Event& other) {
    AuthoredListeners::operator=(other);
    return *this;
  }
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
    InvokeAuthored();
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
