#pragma once
// A place where the character pays a price in money, wood and rock. While the
// character stands in the trigger group's relay volume the point takes one
// unit at a time, paced on real time so that the whole price takes about
// GameSettings::maxHandInTime; a small canvas shows what is still needed, and
// canvas and trigger group can swell while the character is inside.
//
// Abstract: land plots, the level's goal and the coin exchange derive from it
// and hang their behaviour on its events. Set-up runs in Awake; subclasses
// add their own listeners afterwards (in their Awake after this one, OnEnable
// or Start), so the point's own completion listeners, StopHandingIn and the
// canvas switch, always run first.
//
// A free price is an authoring error: set-up throws (the runtime logs it as
// one error line) and the point stays inert. Its events exist but nothing
// ever raises them, and it never reacts to the character.

#include <cstdint>

#include "core/EventWrapper.h"
#include "economy/ResourceCollection.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLabel.h"

namespace vorn {

class EconomyCharacter;

class ResourceHandInPoint : public engine::Component {
 public:
  static constexpr const char* kFreePriceError =
      "Resource requirements may not be free. Did you forget to set it in the inspector?";

  // The type of one paid unit.
  enum class ResourceType : int32_t { Money = 0, Wood = 1, Rock = 2 };

  // The authored price.
  class ResourceRequirements : public ResourceCollection {};

  // The display of what is still needed, and how it and the trigger swell.
  struct ResourceRequirementUis {
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::UiLabel> moneyNeeded;
    engine::Ref<engine::UiLabel> woodNeeded;
    engine::Ref<engine::UiLabel> rockNeeded;
    bool scaleUi = true;
    float magnificationUiFactor = 1;
    bool scaleTrigger = false;
    float magnificationTriggerFactor = 1;
    float magnificationUpTime = 0;
    float magnificationDownTime = 0;

    engine::Canvas* Canvas() const { return canvas.Get(); }
    engine::UiLabel* MoneyNeeded() const { return moneyNeeded.Get(); }
    engine::UiLabel* WoodNeeded() const { return woodNeeded.Get(); }
    engine::UiLabel* RockNeeded() const { return rockNeeded.Get(); }
    bool ScaleUi() const { return scaleUi; }
    bool ScaleTrigger() const { return scaleTrigger; }
    float MagnificationUiFactor() const { return magnificationUiFactor; }
    float MagnificationTriggerFactor() const { return magnificationTriggerFactor; }
    float MagnificationUpTime() const { return magnificationUpTime; }
    float MagnificationDownTime() const { return magnificationDownTime; }
  };

  void Awake() override;

  // The character entered (through the relay, or a subclass's call).
  void StartHandingIn();
  // The character left, or the price is complete.
  void StopHandingIn();

  // True only inside a tick that took a unit: while the listeners of
  // onResourcePaid and of onHandingInStatusChanged(true) run.
  bool IsHandingIn() const;
  // Set-up went through (the price is not free).
  bool IsSetUp() const { return isSetUp_; }

  // --- authored --------------------------------------------------------------
  ResourceRequirements resourceRequirements;
  ResourceRequirementUis requirementUis;
  engine::Ref<engine::Canvas> triggerGroup;
  bool resourceTransferVisible = false;
  engine::Ref<engine::Object> resourceJumpTarget;

  // --- events ----------------------------------------------------------------
  EventWrapper<> onHandInEnter;
  EventWrapper<> onHandInExit;
  EventWrapper<> onHandInComplete;
  EventWrapper<> onHandInTick;
  EventWrapper<ResourceType> onResourcePaid;
  EventWrapper<bool> onHandingInStatusChanged;

  // --- run time --------------------------------------------------------------
  ResourceCollection resourcesPaid;
  float resourcesTakenPerSecond = 0;
  engine::WaitRealSeconds handInInterval;
  engine::Vec3 baseUiScale{1};
  engine::Vec3 magnifiedUiScale{1};
  engine::Vec3 baseTriggerScale{1};
  engine::Vec3 magnifiedTriggerScale{1};
  engine::RoutineHandle handingInRoutine;
  engine::RoutineHandle scalingUpRoutine;
  engine::RoutineHandle scalingDownRoutine;
  int32_t previousPaidTotal = 0;
  bool previousHandingIn = false;

 protected:
  ResourceHandInPoint() = default;
  ResourceHandInPoint(const ResourceHandInPoint&) = default;

  // Flies one item of the type's template from `source` to `target`, which it
  // follows; the item is destroyed on arrival.
  void SpawnJumpingResource(ResourceType resourceType, const engine::Vec3& source,
                            engine::Object& target);
  // The remaining amounts, into the three labels.
  void WriteRemainingRequirements();

 private:
  engine::Routine HandingIn();
  engine::Routine ScalingUp();
  engine::Routine ScalingDown();
  engine::Routine Scaling(bool up);
  float ScalingUpStartClock() const;
  float ScalingDownStartClock() const;
  // Takes at most one unit from `character`, money first, then rock, then wood.
  void TakeOneUnit(EconomyCharacter& character);
  void Tick();
  void OnResourcePaidSpawnItem(ResourceType type);
  void DisableRequirementCanvas();
  void SetCanvasScale(const engine::Vec3& scale);
  void SetTriggerScale(const engine::Vec3& scale);
  float CurrentCanvasScaleLength() const;
  static void WriteToLabel(engine::UiLabel* label, int32_t value);

  bool isSetUp_ = false;
  bool warnedMissingTemplate_ = false;
};

}  // namespace vorn
