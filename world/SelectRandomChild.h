#pragma once
// On creation, keeps one direct child at random and destroys the others.

#include "engine/scene/Component.h"

namespace vorn {

class SelectRandomChild : public engine::Component {
  ENGINE_COMPONENT(SelectRandomChild)

 public:
  void Awake() override;
};

}  // namespace vorn
