#pragma once
// Reports sessions and the start and end of every level to the analytics SDK.
// The one application-wide instance (it lives in the preload scene and
// survives every load); it attaches its level listeners to each game scene's
// events once, when that scene has become the active one.

#include <cstdint>

#include "core/Singleton.h"
#include "engine/scene/Event.h"

namespace vorn {

class AnalyticsManager : public Singleton<AnalyticsManager> {
  ENGINE_COMPONENT(AnalyticsManager)

 public:
  static constexpr int64_t kMinimumSessionGap = 2;

  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  int64_t sessionStart = 0;

 private:
  int64_t CurrentUnixTime() const;
  void OnSceneChanged(int previous, int next);
  void OnLevelChange();
  void OnLevelStarted();
  void OnLevelCompleted();
  void OnLevelFailed();
  void Record(const std::string& name);

  engine::Connections sceneChanged_;
};

}  // namespace vorn
