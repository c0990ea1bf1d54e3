#pragma once
// The frame-rate counter: frames seen in about the last second of unscaled
// time.

#include <vector>

#include "core/SceneSingleton.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiLabel.h"

namespace vorn {

class FPSCounter : public SceneSingleton<FPSCounter> {
  ENGINE_COMPONENT(FPSCounter)

 public:
  void Update() override;
  // Samples divided by the span they cover, rounded half to even; 0 with
  // fewer than two samples.
  int AverageFramerate() const;

  engine::Ref<engine::UiLabel> fpsText;
  std::vector<float> frameTimes;
};

}  // namespace vorn
