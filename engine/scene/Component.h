#pragma once
// The base of every behaviour. The runtime calls the virtual callbacks with
// the exact meanings of the runtime contract (see engine/scene/Runtime.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class Object;
class Transform;
class Runtime;
class Collider;
class Collision;
struct RoutineHandle;
class Routine;

namespace scene_detail {
// A small number per concrete component type, handed out on first use.
uint32_t NextTypeId();
uint32_t TypeIdOf(const std::type_info& type);
}  // namespace scene_detail

class Component : public Tracked {
 public:
  Component() = default;
  // A copy starts unattached, unawakened; it keeps the enabled flag.
  Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // A fresh copy of this component's fields (used by instantiation).
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual std::string_view TypeName() const = 0;
  // The concrete type's number (see As<T>).
  virtual uint32_t TypeId() const { return scene_detail::TypeIdOf(typeid(*this)); }
  // Lower runs first; orders creation batches and every per-frame list.
  virtual int ExecutionOrder() const { return 0; }

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { skipUpdate_ = true; }
  virtual void FixedUpdate() { skipFixedUpdate_ = true; }
  virtual void LateUpdate() { skipLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(Collision& collision) {}
  virtual void OnCollisionExit(Collision& collision) {}
  virtual void OnApplicationPause(bool paused) {}
  // Authored values were loaded or edited: correct what breaks the rules.
  virtual void OnValidate() {}
  // This object's own transform was edited (local values, parent or sibling
  // order), for an enabled component that called ListenToTransform().
  virtual void OnTransformChanged() {}

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awake, and on an object active in the scene.
  bool IsActiveAndEnabled() const;

  Object& GetObject() const { return *object_; }
  bool Attached() const { return object_ != nullptr; }
  Transform& GetTransform() const;
  Runtime& GetRuntime() const;
  bool HasRuntime() const;
  std::string_view Name() const;

  template <class T>
  T* GetComponent() const;

  // Routines belong to this component; see engine/routine/Routine.h.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  // Asks for OnTransformChanged. Objects without a listener pay nothing for
  // their transform edits.
  void ListenToTransform();

 private:
  friend class Object;
  friend class Runtime;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool enabledNotified_ = false;  // OnEnable has been called and not yet OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool dying_ = false;
  bool registered_ = false;
  bool findable_ = false;  // listed in the runtime's per-type registries
  bool skipUpdate_ = false;
  bool skipFixedUpdate_ = false;
  bool skipLateUpdate_ = false;
  bool listensToTransform_ = false;
  int order_ = 0;
  uint64_t sequence_ = 0;  // scene order of creation, breaks execution-order ties
};

// `c` as a T (derived types included), or null. The answer for each pair of
// concrete type and T is found by one cast and remembered, so lookups by type
// on hot paths cost an index, not a cast.
template <class T>
T* As(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    static std::vector<int8_t> known;  // by concrete type id: -1 unknown, 0 no, 1 yes
    const uint32_t id = c->TypeId();
    if (id >= known.size()) known.resize(id + 1, -1);
    if (known[id] == 0) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      if (known[id] == 1) return static_cast<T*>(c);
    }
    T* t = dynamic_cast<T*>(c);
    known[id] = t ? 1 : 0;
    return t;
  }
}
template <class T>
const T* As(const Component* c) {
  return As<T>(const_cast<Component*>(c));
}

}  // namespace engine

// Declares the copy and name hooks of a concrete component type.
#define ENGINE_COMPONENT(Type)                                                                 \
 public:                                                                                       \
  std::unique_ptr<::engine::Component> Clone() const override {                                \
    return std::make_unique<Type>(*this);                                                      \
  }                                                                                            \
  static constexpr std::string_view kTypeName = #Type;                                         \
  std::string_view TypeName() const override {                                                 \
    return kTypeName;                                                                          \
  }                                                                                            \
  uint32_t TypeId() const override {                                                           \
    static const uint32_t id = ::engine::scene_detail::NextTypeId();                           \
    /* a subclass that did not declare itself gets its own number */                           \
    if (typeid(*this) != typeid(Type)) return ::engine::scene_detail::TypeIdOf(typeid(*this)); \
    return id;                                                                                 \
  }                                                                                            \
                                                                                               \
 private:
