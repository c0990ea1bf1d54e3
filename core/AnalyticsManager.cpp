/*
 * Turns pauses, returns and level events into named analytics records, with the level number or
 * the session length in seconds written into the name. Enabling stores the session start and
 * subscribes to active-scene changes; a change then hooks the handlers to the scene's GameEvents
 * table. The level handlers ask the save manager for its counter when the event arrives, so
 * nothing about the level is kept here.
 */
#include "core/AnalyticsManager.h"

#include <cmath>
#include <string>

#include "core/GameEvents.h"
#include "core/SaveDataManager.h"
#include "engine/analytics/Analytics.h"
#include "engine/scene/Runtime.h"

namespace vorn {

namespace {

int CurrentLevelOrZero() {
  SaveDataManager* save = SaveDataManager::SceneInstance();
  return save ? save->CurrentLevel() : 0;
}

}  // namespace

int64_t AnalyticsManager::CurrentUnixTime() const {
  return static_cast<int64_t>(std::floor(GetRuntime().GetTime().UnixNow()));
}

void AnalyticsManager::Record(const std::string& name) {
  engine::Analytics::Of(GetRuntime()).RecordDesignEvent(name, 0);
}

void AnalyticsManager::OnEnable() {
  sessionStart = CurrentUnixTime();
  // A second enabling renews the session start but must not connect again, or each scene change
  // would be handled twice.
  if (!sceneChanged_.Empty()) return;
  sceneChanged_.Add(GetRuntime().onActiveSceneChanged.Connect(
      [this](int previous, int next) { OnSceneChanged(previous, next); }));
}

void AnalyticsManager::OnDestroy() {
  // The connected lambda captures this, so the connection must not outlive the component.
  sceneChanged_.Clear();
}

void AnalyticsManager::OnSceneChanged(int, int) {
  OnLevelChange();
}

void AnalyticsManager::OnLevelChange() {
  // Each step looks the table up afresh, as a scene may hold none (preload).
  if (GameEvents* events = GameEvents::SceneInstance()) {
    events->onLevelGenerationComplete.AddListener({this, &AnalyticsManager::OnLevelStarted});
  }
  if (GameEvents* events = GameEvents::SceneInstance()) {
    events->onGameWonStateEntered.AddListener({this, &AnalyticsManager::OnLevelCompleted});
  }
  if (GameEvents* events = GameEvents::SceneInstance()) {
    events->onGameLost.AddListener({this, &AnalyticsManager::OnLevelFailed});
  }
  if (GameEvents* events = GameEvents::SceneInstance()) {
    events->onLevelAwake.AddListener({this, &AnalyticsManager::OnLevelChange});
  }
}

void AnalyticsManager::OnLevelStarted() {
  Record("Level:started:" + std::to_string(CurrentLevelOrZero()));
}

void AnalyticsManager::OnLevelCompleted() {
  // The won state has already advanced the counter.
  Record("Level:completed:" + std::to_string(CurrentLevelOrZero() - 1));
}

void AnalyticsManager::OnLevelFailed() {
  Record("Level:failed:" + std::to_string(CurrentLevelOrZero()));
}

void AnalyticsManager::OnApplicationPause(bool paused) {
  int64_t now = CurrentUnixTime();
  if (paused) {
    Record("Session:ended:" + std::to_string(now - sessionStart));
    return;
  }
  // The gap runs from the last session start, not from the pause: a return 1 s after that start is
  // dropped, one after exactly 2 s counts.
  if (now - sessionStart < kMinimumSessionGap) return;
  sessionStart = now;
  Record("Session:started");
}

}  // namespace vorn
