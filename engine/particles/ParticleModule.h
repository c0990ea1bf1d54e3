#pragma once
// Puts every visible particle system's live particles into the frame's draw
// list as camera-facing quads. Add it after UiDrawListModule; without that
// module it does nothing.

#include "engine/scene/Runtime.h"

namespace engine {

class ParticleModule : public RuntimeModule {
 public:
  void OnPresent(Runtime& rt) override;
};

}  // namespace engine
