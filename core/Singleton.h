#pragma once
// The base of a component that exists once in the whole application and
// survives scene loads. The first T found when the instance is first set up
// (on the first T's creation, or the first read of Instance()) becomes the
// instance; every other T existing at that moment loses its component. A T
// created later keeps its component but is not the instance.
//
// Derived types that override Awake must call Singleton<T>::Awake().

#include "core/InstanceRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    SetupInstance();
    return Stored();
  }
  static bool DoesInstanceExist() { return Stored() != nullptr; }

  void Awake() override { SetupInstance(); }

 private:
  static T* Stored() {
    InstanceRegistry* registry = InstanceRegistry::Current();
    if (!registry) return nullptr;
    return static_cast<T*>(registry->ApplicationInstance(typeid(T)).Get());
  }

  static void SetupInstance() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return;
    engine::Ref<engine::Component>& slot = InstanceRegistry::Of(*rt).ApplicationInstance(typeid(T));
    if (slot) return;
    T* first = rt->template FindObjectOfType<T>();
    if (!first) return;
    slot = first;
    rt->DontDestroyOnLoad(first->GetObject());
    for (T* other : rt->template FindObjectsOfType<T>()) {
      if (other != first) rt->Destroy(*other);
    }
  }
};

}  // namespace vorn
