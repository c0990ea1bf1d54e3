#pragma once
// The events through which components signal each other: EventWrapper<> has no
// payload, EventWrapper<T> carries one value of type T (components travel as
// pointers, e.g. EventWrapper<TetherController*>).
//
// Listeners are callables bound to a target and a method (or a free
// function). Removing compares target and method, so a freshly made listener
// for the same pair removes every registration of it. A listener whose target
// has been destroyed is skipped instead of called, is no longer counted, and
// its registration is dropped when the raise after one that skipped it begins.
//
// Raising calls the authored listeners first (attached through the scene
// data, in authored order), then the code-added ones in the order they were
// added, once per registration. Both lists are taken when the raise begins:
// listeners added or removed meanwhile, by either kind, count from the next
// raise.
//
// AddListener keeps the registration until RemoveListener, the target's end
// or the wrapper's end. It is the one way for a component that listens for
// its whole life: its registration goes with it, so nothing needs removing.
// Connect hands the registration to the caller as a scoped connection,
// released with its holder, for code that must stop listening before its
// target ends.
//
// Copying a wrapper (instantiation copies component fields) copies no
// code-added listener.

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace vorn {

template <class... Args>
class EventListener {
 public:
  // A method of a target object.
  template <class Target>
  EventListener(Target* target, void (Target::*method)(Args...))
      : target_(target), methodType_(typeid(method)), call_(&CallMethod<Target>) {
    static_assert(sizeof(method) <= sizeof(Key));
    std::memcpy(method_.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<engine::Tracked, Target>) {
      life_ = target ? std::weak_ptr<engine::LifeToken>(target->Life())
                     : std::weak_ptr<engine::LifeToken>();
      tracked_ = target != nullptr;
    }
  }
  // A free function.
  EventListener(void (*function)(Args...))  // NOLINT
      : methodType_(typeid(function)), call_(&CallFunction) {
    std::memcpy(method_.data(), &function, sizeof(function));
  }

  bool SameAs(const EventListener& other) const {
    return target_ == other.target_ && methodType_ == other.methodType_ && method_ == other.method_;
  }
  bool TargetAlive() const {
    if (!tracked_) return true;
    auto life = life_.lock();
    return life && life->alive;
  }
  // Calls the listener unless its target has ended; false when skipped.
  bool operator()(Args... args) const {
    if (!TargetAlive()) return false;
    call_(*this, args...);
    return true;
  }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  // The call is a plain function per target type over the stored method, so
  // making a listener allocates nothing.
  using Call = void (*)(const EventListener&, Args...);
  template <class Target>
  static void CallMethod(const EventListener& self, Args... args) {
    void (Target::*method)(Args...) = nullptr;
    std::memcpy(&method, self.method_.data(), sizeof(method));
    if (self.target_) (static_cast<Target*>(self.target_)->*method)(args...);
  }
  static void CallFunction(const EventListener& self, Args... args) {
    void (*function)(Args...) = nullptr;
    std::memcpy(&function, self.method_.data(), sizeof(function));
    function(args...);
  }

  void* target_ = nullptr;
  std::type_index methodType_;
  Key method_{};
  std::weak_ptr<engine::LifeToken> life_;
  bool tracked_ = false;
  Call call_;
};

template <class... T>
requires(sizeof...(T) <= 1) class EventWrapper {
 public:
  using EventOfType = engine::Event<T...>;
  using Listener = EventListener<T...>;

  EventWrapper() = default;
  EventWrapper(const EventWrapper& other) : innerEvent(other.innerEvent) {}
  // Takes the other's authored listeners; this wrapper's code-added ones stay
  // registered (and removable), as they do on the engine event itself.
  EventWrapper& operator=(const EventWrapper& other) {
    if (this != &other) innerEvent = other.innerEvent;
    return *this;
  }

  void AddListener(Listener listener) {
    engine::ScopedConnection connection = Register(std::move(listener));
    registrations_.back().owned = std::move(connection);
  }

  [[nodiscard]] engine::ScopedConnection Connect(Listener listener) {
    return Register(std::move(listener));
  }

  void RemoveListener(const Listener& listener) {
    std::erase_if(registrations_, [&](Registration& r) {
      if (!r.listener->SameAs(listener)) return false;
      innerEvent.RemoveListener(r.id);
      return true;
    });
  }

  void Invoke(T... args) {
    // Dead targets were skipped anyway: dropping them calls the same listeners
    // in the same order. Only a raise that skipped one has any to drop.
    if (skippedDead_ && *skippedDead_) {
      *skippedDead_ = false;
      DropDeadTargets();
    }
    innerEvent.Invoke(args...);
  }

  // Code-added registrations whose target lives (authored listeners not
  // counted).
  size_t ListenerCount() const {
    return static_cast<size_t>(
        std::count_if(registrations_.begin(), registrations_.end(),
                      [&](const Registration& r) { return Live(r) && r.listener->TargetAlive(); }));
  }

  EventOfType innerEvent;

 private:
  struct Registration {
    engine::ListenerId id;
    std::shared_ptr<Listener> listener;
    engine::ScopedConnection owned;  // empty when the caller holds it
  };
  // What a raise's call reaches: the listener, and the wrapper's note that a
  // dead target was skipped. The note lives in the wrapper's first Reached
  // (made with it, not apart); the later ones share that one, as the wrapper
  // may end during a raise.
  struct Reached {
    Listener listener;
    mutable bool note = false;         // the note itself, in the first
    std::shared_ptr<bool> sharedNote;  // the first's note, in the later ones
    bool& Note() const { return sharedNote ? *sharedNote : note; }
  };

  engine::ScopedConnection Register(Listener listener) {
    // Connections released by their holders leave entries behind: drop them.
    std::erase_if(registrations_, [&](const Registration& r) { return !Live(r); });
    auto reached = std::make_shared<Reached>(Reached{std::move(listener), false, skippedDead_});
    if (!skippedDead_) skippedDead_ = std::shared_ptr<bool>(reached, &reached->note);
    // The event keeps `reached` while it can call it: the callback holds only
    // its address, which a std::function stores without allocating.
    const Reached* call = reached.get();
    engine::ScopedConnection connection = innerEvent.Connect(
        [call](T... args) {
          if (!call->listener(args...)) call->Note() = true;
        },
        reached);
    registrations_.push_back(
        {connection.Id(), std::shared_ptr<Listener>(reached, &reached->listener), {}});
    return connection;
  }
  bool Live(const Registration& r) const { return innerEvent.HasListener(r.id); }
  void DropDeadTargets() {
    std::erase_if(registrations_, [&](const Registration& r) {
      if (r.listener->TargetAlive()) return false;
      innerEvent.RemoveListener(r.id);
      return true;
    });
  }

  std::vector<Registration> registrations_;
  std::shared_ptr<bool> skippedDead_;  // the first registration's note
};

}  // namespace vorn
