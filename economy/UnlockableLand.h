#pragma once
// A land plot: a hand-in point whose completed price unlocks a piece of land.
// A locked plot keeps its land and its child plots hidden; paying it shows
// the land (this plain kind scales it in from nothing), makes the direct
// child plots available, records the plot in the save data and raises
// GameEvents::onLandUnlocked. A plot recorded as unlocked starts unlocked,
// with no animation and no event.
//
// Set-up runs on the first frame (Start_), after the hand-in point's own set
// up, so its completion listeners run after the point's two: for this kind
// UnlockLand, FinalizeUnlock, then the onLandUnlocked raiser. A derived kind
// builds its land its own way: UnlockLand does not listen.

#include <vector>

#include "economy/ResourceHandInPoint.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class UnlockableLand : public ResourceHandInPoint {
  ENGINE_COMPONENT(UnlockableLand)

 public:
  static constexpr const char* kIndicatorsHidden = "Indicators hidden";

  void Start() override;

  // --- authored --------------------------------------------------------------
  float scaleInTime = 0;
  engine::Ref<engine::Object> landObject;
  std::vector<engine::Ref<UnlockableLand>> childUnlocks;

 protected:
  void Start_();
  virtual void UnlockLand();
  virtual engine::Routine UnlockingLand();
  void HideIndicators();
  // Hiding reaches the whole subtree; showing only the direct children, each
  // of which then sets itself up from its own record.
  void SetChildrenActive(bool active);
  // True when the record says this plot is unlocked (false without save data).
  bool RecordedUnlocked() const;

 private:
  bool IsBaseClass() const { return typeid(*this) == typeid(UnlockableLand); }
  void FinalizeUnlock();
  void RaiseLandUnlocked();

  // Set while this plot hides its subtree: a plot listed in its own subtree
  // (broken content) would otherwise recurse without end.
  bool hidingSubtree_ = false;
};

}  // namespace vorn
