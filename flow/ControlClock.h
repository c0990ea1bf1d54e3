#pragma once
// How long a player waits before the stick moves the character: from launch
// to the first frame of play ("time to control: 2.95 s"), and from the retry
// tap after a loss to play in the reloaded level ("time to control after
// retry: 1.62 s"), as info lines in the log. Lives in the preload scene and
// survives every load, as the analytics do; it only watches the states.

#include <optional>

#include "core/Singleton.h"
#include "engine/scene/Event.h"

namespace vorn {

class ControlClock : public Singleton<ControlClock> {
  ENGINE_COMPONENT(ControlClock)

 public:
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnSceneChanged(int previous, int next);

  engine::Connections sceneChanged_;
  bool launchTimed_ = false;
  // The scene's play had begun at the last frame; the scene ended in a loss.
  bool playing_ = false;
  bool lost_ = false;
  // Real seconds since start-up at the retry tap being timed.
  std::optional<double> retryAt_;
};

}  // namespace vorn
