#pragma once
// The base of a component of which the loaded scene holds exactly one, found
// by the scene-instance lookup. A lookup that finds one caches it until any
// instance of T is destroyed; one that finds several reports it and yields
// none; one that finds none yields none quietly and searches again next time.
//
// Derived types that override OnDestroy must call SceneSingleton<T>::OnDestroy().
//
// `Base` lets a type be found also as a lower folder's interface that is itself
// a scene singleton (the character is the level generator's LevelCharacter):
// both lookups then find the one instance.

#include <string>
#include <vector>

#include "core/InstanceRegistry.h"
#include "core/TypeNames.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

namespace vorn {

template <class T, class Base = engine::Component>
class SceneSingleton : public Base {
 public:
  // The one T (or derived type) on an active object of the loaded scenes,
  // enabled or not; null when there is none or more than one.
  static T* SceneInstance() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return nullptr;
    engine::Ref<engine::Component>& slot = InstanceRegistry::Of(*rt).SceneInstance(typeid(T));
    if (slot) return static_cast<T*>(slot.Get());
    std::vector<T*> found = rt->template FindObjectsOfType<T>();
    if (found.size() >= 2) {
      engine::Log::Error("There is more than one object (" + std::to_string(found.size()) +
                         ")of type " + SimpleTypeName(typeid(T)) + " in a scene");
      return nullptr;
    }
    if (found.empty()) return nullptr;
    slot = found.front();
    return found.front();
  }

  void OnDestroy() override {
    if (this->HasRuntime())
      InstanceRegistry::Of(this->GetRuntime()).SceneInstance(typeid(T)).Reset();
    Base::OnDestroy();
  }
};

}  // namespace vorn
