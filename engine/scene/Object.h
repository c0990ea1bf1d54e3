#pragma once
// A scene object: name, tag, layer, active flag, parent and ordered children,
// one transform and a list of components. The object owns its children and
// components; everything else refers to it through Ref<Object>.
//
// An object is either part of the runtime's scene (its components get
// lifecycle callbacks) or detached: a template, or a tree being built before
// it is added. Detached objects never get callbacks and are never found.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Object : public Tracked {
 public:
  explicit Object(std::string name = "Object");
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A detached object (a template or a tree built before it joins a scene).
  static std::unique_ptr<Object> Create(std::string name = "Object");

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // In the runtime's scene (not a template, not a detached tree).
  bool InScene() const { return runtime_ != nullptr; }
  Runtime* GetRuntime() const { return runtime_; }
  // Kept across scene loads (roots only; a child marks its root).
  bool SurvivesSceneLoad() const { return surviveLoad_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Object* Parent() const { return parent_; }
  Object& Root();
  const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Object& Child(int i) const { return *children_.at(static_cast<size_t>(i)); }

  // Adds a new child; for an object in the scene the child joins it at once.
  Object& AddChild(std::string name = "Object");
  // Adopts a detached tree as the last child.
  Object& AdoptChild(std::unique_ptr<Object> child);

  // Adds a component; on an object active in the scene it gets Awake and, if
  // enabled, OnEnable at once, and Start before its first Update.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }
  Component& AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = As<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = As<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object first, then its descendants depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && InScene()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_) {
      if (!includeInactive && !ch->activeSelf_) continue;
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachInChildren<T>([&out](T* t) { out.push_back(t); }, includeInactive);
    return out;
  }
  // Calls f on each T in the order GetComponentsInChildren lists them, with no
  // list built: for code that runs in play.
  template <class T, class F>
  void ForEachInChildren(F&& f, bool includeInactive = false) const {
    if (!includeInactive && InScene() && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (auto* t = As<T>(c.get())) f(t);
    }
    for (const auto& ch : children_) {
      if (!includeInactive && !ch->activeSelf_) continue;
      ch->ForEachInChildren<T>(f, includeInactive);
    }
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls f on this object and every descendant, depth-first.
  template <class F>
  void ForEachInTree(F&& f) {
    f(*this);
    for (auto& ch : children_)
      ch->ForEachInTree(f);
  }

 private:
  friend class Runtime;
  friend class Transform;
  friend class Component;

  std::unique_ptr<Object> DetachFromParent();
  void NotifyTransformChanged();
  void InsertChild(std::unique_ptr<Object> child, size_t index);
  size_t IndexOfChild(const Object* child) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // of a detached tree: as if it were a root
  bool surviveLoad_ = false;
  bool destroyQueued_ = false;
  // A component has asked for transform edits (never cleared: a stale flag
  // costs one look at the components).
  bool transformListened_ = false;
  Runtime* runtime_ = nullptr;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace engine
