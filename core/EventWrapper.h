#pragma once
// The events through which components signal each other: EventWrapper<> has no
// payload, EventWrapper<T> carries one value of type T (components travel as
// pointers, e.g. EventWrapper<TetherController*>).
//
// Listeners are callables bound to a target and a method (or a free
// function). Removing compares target and method, so a freshly made listener
// for the same pair removes every registration of it. A listener whose target
// has been destroyed is skipped instead of called.
//
// Raising calls the authored listeners first (attached through the scene
// data, in authored order), then the code-added ones in the order they were
// added, once per registration. The list is taken when the raise begins:
// listeners added or removed meanwhile count from the next raise.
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
      : target_(target), methodType_(typeid(method)) {
    static_assert(sizeof(method) <= sizeof(Key));
    std::memcpy(method_.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<engine::Tracked, Target>) {
      life_ = target ? std::weak_ptr<engine::LifeToken>(target->Life())
                     : std::weak_ptr<engine::LifeToken>();
      tracked_ = target != nullptr;
    }
    call_ = [target, method](Args... args) {
      if (target) (target->*method)(args...);
    };
  }
  // A free function.
  EventListener(void (*function)(Args...)) : methodType_(typeid(function)) {  // NOLINT
    std::memcpy(method_.data(), &function, sizeof(function));
    call_ = function;
  }

  bool SameAs(const EventListener& other) const {
    return target_ == other.target_ && methodType_ == other.methodType_ && method_ == other.method_;
  }
  bool TargetAlive() const {
    if (!tracked_) return true;
    auto life = life_.lock();
    return life && life->alive;
  }
  void operator()(Args... args) const {
    if (TargetAlive()) call_(args...);
  }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  const void* target_ = nullptr;
  std::type_index methodType_;
  Key method_{};
  std::weak_ptr<engine::LifeToken> life_;
  bool tracked_ = false;
  std::function<void(Args...)> call_;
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
    auto shared = std::make_shared<Listener>(std::move(listener));
    engine::ListenerId id = innerEvent.AddListener([shared](T... args) { (*shared)(args...); });
    registrations_.push_back({id, shared});
  }

  void RemoveListener(const Listener& listener) {
    auto it = registrations_.begin();
    while (it != registrations_.end()) {
      if (it->listener->SameAs(listener)) {
        innerEvent.RemoveListener(it->id);
        it = registrations_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Invoke(T... args) const { innerEvent.Invoke(args...); }

  // Code-added registrations (authored listeners not counted).
  size_t ListenerCount() const { return registrations_.size(); }

  EventOfType innerEvent;

 private:
  struct Registration {
    engine::ListenerId id;
    std::shared_ptr<Listener> listener;
  };
  std::vector<Registration> registrations_;
};

}  // namespace vorn
