#pragma once
// On the intact mesh of a dissolvable object, beside its collider: the
// character's proximity search finds the object through it.

#include "economy/DissolvableObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vorn {

class DissolvableObjectSingleMesh : public engine::Component {
  ENGINE_COMPONENT(DissolvableObjectSingleMesh)

 public:
  engine::Ref<DissolvableObject> owningDissolvableObject;
};

}  // namespace vorn
