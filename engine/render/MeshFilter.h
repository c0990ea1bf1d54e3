#pragma once
// Which mesh an object shows (drawn by its MeshRenderer). The mesh is shared.

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
  ENGINE_COMPONENT(MeshFilter)
 public:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
