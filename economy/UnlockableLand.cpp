/*
 * Sets a plot up from its save record and carries out its unlocking once the price is paid. Start_
 * subscribes the unlock steps to onHandInComplete, then shows or hides the land and child plots to
 * match the record. The growing of the land runs as a routine across later frames, so the record
 * and the event are done before the land appears.
 */
#include "economy/UnlockableLand.h"

#include "core/GameEvents.h"
#include "core/SaveDataManager.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {

void UnlockableLand::Start() {
  Start_();
}

void UnlockableLand::Start_() {
  if (IsBaseClass()) onHandInComplete.AddListener({this, &UnlockableLand::UnlockLand});
  onHandInComplete.AddListener({this, &UnlockableLand::FinalizeUnlock});
  const bool unlocked = RecordedUnlocked();
  if (landObject) landObject->SetActive(unlocked);
  SetChildrenActive(unlocked);
  // Added after FinalizeUnlock, so onLandUnlocked listeners already find the plot recorded and its
  // children shown.
  onHandInComplete.AddListener({this, &UnlockableLand::RaiseLandUnlocked});
  if (unlocked) HideIndicators();
}

bool UnlockableLand::RecordedUnlocked() const {
  const SaveDataManager* save = SaveDataManager::SceneInstance();
  return save && save->GetUnlockableLandState(*this);
}

void UnlockableLand::UnlockLand() {
  StartRoutine(UnlockingLand());
}

engine::Routine UnlockableLand::UnlockingLand() {
  co_await engine::WaitFrame{};
  if (!landObject) co_return;
  engine::Transform& land = landObject->GetTransform();
  landObject->SetActive(true);
  // Read before the loop overwrites it. With scale 2 and scaleInTime 0.5, an elapsed 0.125 gives
  // 0.5; a scaleInTime of 0 skips the loop and its division.
  const engine::Vec3 fullScale = land.LocalScale();
  float elapsed = 0;
  // Not clamped: the last frame may overshoot a little before the exact end.
  while (elapsed < scaleInTime) {
    elapsed += GetRuntime().GetTime().deltaTime;
    land.SetLocalScale(fullScale * (elapsed / scaleInTime));
    co_await engine::WaitFrame{};
  }
  land.SetLocalScale(fullScale);
  SetEnabled(false);
}

void UnlockableLand::FinalizeUnlock() {
  HideIndicators();
  SetChildrenActive(true);
  if (SaveDataManager* save = SaveDataManager::SceneInstance()) save->UnlockLand(*this);
}

void UnlockableLand::HideIndicators() {
  if (engine::Canvas* canvas = requirementUis.Canvas()) canvas->SetEnabled(false);
  if (engine::Canvas* group = triggerGroup.Get()) group->GetObject().SetActive(false);
  engine::Log::Info(kIndicatorsHidden);
}

void UnlockableLand::SetChildrenActive(bool active) {
  if (hidingSubtree_) return;
  for (const engine::Ref<UnlockableLand>& child : childUnlocks) {
    if (!child) continue;
    if (!active) {
      // Each plot guards itself, so a cycle ends on returning to one still hiding.
      hidingSubtree_ = true;
      child->SetChildrenActive(false);
      hidingSubtree_ = false;
    }
    child->GetObject().SetActive(active);
  }
}

void UnlockableLand::RaiseLandUnlocked() {
  if (GameEvents* events = GameEvents::SceneInstance()) events->onLandUnlocked.Invoke();
}

}  // namespace vorn
