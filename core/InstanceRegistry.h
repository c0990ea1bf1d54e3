#pragma once
// Where the single-instance bases keep their per-type "static" instances.
// They live in the runtime rather than in globals, so every runtime (each
// test builds its own) starts with nothing cached.

#include <typeindex>
#include <unordered_map>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Runtime.h"

namespace vorn {

class AssetAccessor;

class InstanceRegistry : public engine::RuntimeModule {
 public:
  // The registry of `rt`, added on first use.
  static InstanceRegistry& Of(engine::Runtime& rt);
  // The registry of the current runtime, or null when there is none.
  static InstanceRegistry* Current();

  // Per type: the application-wide instance (Singleton) ...
  engine::Ref<engine::Component>& ApplicationInstance(std::type_index type) {
    return application_[type];
  }
  // ... and the cached scene instance (SceneSingleton).
  engine::Ref<engine::Component>& SceneInstance(std::type_index type) { return scene_[type]; }
  engine::Ref<AssetAccessor>& Accessor() { return accessor_; }
  // True while the accessor's resources are being loaded.
  bool AccessorLoading() const { return accessorLoading_; }
  void SetAccessorLoading(bool loading) { accessorLoading_ = loading; }

 private:
  std::unordered_map<std::type_index, engine::Ref<engine::Component>> application_;
  std::unordered_map<std::type_index, engine::Ref<engine::Component>> scene_;
  engine::Ref<AssetAccessor> accessor_;
  bool accessorLoading_ = false;
};

}  // namespace vorn
