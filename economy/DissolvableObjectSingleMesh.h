#pragma once
// On the intact mesh of a dissolvable object, beside its collider: the
// character's proximity search finds the object through it. The object adds
// it on creation.

#include "economy/DissolvableObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vorn {

class DissolvableObjectSingleMesh : public engine::Component {
  ENGINE_COMPONENT(DissolvableObjectSingleMesh)

 public:
  DissolvableObject* OwningDissolvableObject() const { return owningDissolvableObject.Get(); }
  void SetOwningDissolvableObject(DissolvableObject* owner) { owningDissolvableObject = owner; }

  engine::Ref<DissolvableObject> owningDissolvableObject;
};

}  // namespace vorn
