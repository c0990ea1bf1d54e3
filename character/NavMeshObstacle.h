#pragma once
// Marks the character as an obstacle for navigation. Nothing in the game
// navigates yet, so it carries no behaviour; the character keeps a reference
// for whatever steers around it later.

#include "engine/scene/Component.h"

namespace vorn {

class NavMeshObstacle : public engine::Component {
  ENGINE_COMPONENT(NavMeshObstacle)
};

}  // namespace vorn
