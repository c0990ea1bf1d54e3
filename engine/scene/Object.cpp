/*
 * Keeps the scene tree's links and active flags, and hands the runtime whatever needs lifecycle
 * callbacks. SetActive, AdoptChild and AttachComponent branch on runtime_: when it is set, the
 * runtime joins children, awakens components and refreshes activity; when it is null, flags and
 * ownership change here and no callback runs. Components reach the runtime through their object_,
 * so attaching comes before the calls that need it.
 */
#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)), transform_(*this) {}

Object::~Object() {
  // Children and components die with us; mark them dead first so no Ref
  // reads a half-destroyed tree.
  MarkDead();
  for (auto& c : components_)
    c->MarkDead();
}

std::unique_ptr<Object> Object::Create(std::string name) {
  return std::make_unique<Object>(std::move(name));
}

void Object::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " of object '" + name_ + "' is outside 0..31");
    return;
  }
  layer_ = layer;
}

Object& Object::Root() {
  Object* o = this;
  while (o->parent_)
    o = o->parent_;
  return *o;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (runtime_) {
    runtime_->RefreshActive(*this);
    return;
  }
  // Detached trees: keep the flag consistent for GetComponentInChildren.
  ForEachInTree([](Object& o) {
    // The walk visits a parent before its children, so the parent's flag is already fresh here. An
    // inactive root with an active child gives false for the root, then false for the child.
    o.activeInHierarchy_ = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
  });
}

Object& Object::AddChild(std::string name) {
  return AdoptChild(Create(std::move(name)));
}

Object& Object::AdoptChild(std::unique_ptr<Object> child) {
  if (runtime_) return runtime_->AddToScene(std::move(child), this);
  Object& ref = *child;
  InsertChild(std::move(child), children_.size());
  ref.activeInHierarchy_ = ref.activeSelf_ && activeInHierarchy_;
  return ref;
}

Component& Object::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  if (runtime_) runtime_->OnAttached(*this, c);
  return c;
}

std::unique_ptr<Object> Object::DetachFromParent() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  size_t i = parent_->IndexOfChild(this);
  // Ownership leaves the slot before the slot is erased; erasing first would destroy this object
  // while its own method runs.
  std::unique_ptr<Object> self = std::move(siblings[i]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
  parent_ = nullptr;
  return self;
}

// Sets the link and the slot only: callers still have to update activeInHierarchy_ and, in a
// scene, runtime_. An index past the end is clamped, which appends.
void Object::InsertChild(std::unique_ptr<Object> child, size_t index) {
  child->parent_ = this;
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  children_[index]->transform_.Invalidate();
}

void Object::NotifyTransformChanged() {
  for (const auto& c : components_) {
    if (c->listensToTransform_ && c->enabledNotified_) c->OnTransformChanged();
  }
}

size_t Object::IndexOfChild(const Object* child) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return i;
  }
  return children_.size();
}

// --- Component -----------------------------------------------------------------

void Component::ListenToTransform() {
  // object_ is dereferenced below, so the component must already be attached; its constructor is
  // too early.
  listensToTransform_ = true;
  object_->transformListened_ = true;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // enabled_ is stored even when no callback can run yet; RunCreationBatch reads it once the
  // object is active.
  if (!object_ || !object_->runtime_ || !awakened_ || !object_->activeInHierarchy_) return;
  if (destroyQueued_ && enabled) return;
  if (enabled) {
    object_->runtime_->EnableComponent(*this);
  } else {
    object_->runtime_->DisableComponent(*this);
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabledNotified_;
}

Transform& Component::GetTransform() const {
  return object_->GetTransform();
}

Runtime& Component::GetRuntime() const {
  if (object_ && object_->runtime_) return *object_->runtime_;
  return *Runtime::Current();
}

bool Component::HasRuntime() const {
  return object_ && object_->runtime_;
}

std::string_view Component::Name() const {
  return object_ ? object_->Name() : std::string_view();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // A detached component reaches the current runtime, which must exist; it refuses a valid routine
  // with an error and an empty handle.
  return GetRuntime().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (HasRuntime()) GetRuntime().StopRoutine(handle);
}

void Component::StopAllRoutines() {
  if (HasRuntime()) GetRuntime().StopAllRoutines(*this);
}

}  // namespace engine
