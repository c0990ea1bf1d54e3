#pragma once
// The preload scene's one job: move on to the game scene on its first frame.

#include "engine/scene/Component.h"

namespace vorn {

class PreloadSceneManager : public engine::Component {
  ENGINE_COMPONENT(PreloadSceneManager)

 public:
  static constexpr int kGameSceneIndex = 1;
  void Start() override;
};

}  // namespace vorn
