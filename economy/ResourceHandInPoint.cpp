/*
 * Runs the payment loop of a hand-in point and the swelling of its canvas and trigger group. Awake
 * derives the pace from the price and wires the events. Entering starts one routine that calls
 * Tick at each interval and one that scales up; leaving stops the payment and starts the
 * shrinking. Each Tick takes at most one unit, compares the paid total with the previous one to
 * tell whether paying is under way, and raises completion once the price is covered. The routine
 * handles are shared state: an emptied scaling handle also ends its loop.
 */
#include "economy/ResourceHandInPoint.h"

#include <stdexcept>
#include <string>

#include "core/AssetAccessor.h"
#include "core/GameFlow.h"
#include "core/GameSettings.h"
#include "economy/EconomyCharacter.h"
#include "economy/ItemJumper.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "world/TriggerRelay.h"

namespace vorn {

namespace {

float Length(const engine::Vec3& v) {
  return glm::length(v);
}

// Progress of a swelling clock; a zero duration is over at once.
float Progress(float clock, float duration) {
  // Any value above 1 takes the finishing branch in Scaling on its first pass, so the end scales
  // are written without an interpolated step.
  return duration > 0 ? clock / duration : 2.0f;
}

}  // namespace

void ResourceHandInPoint::Awake() {
  // Checked before anything is wired: throwing here leaves isSetUp_ false, which is what makes
  // StartHandingIn and StopHandingIn return at once.
  const ResourceRequirements& price = resourceRequirements;
  if (price.Money == 0 && price.Wood == 0 && price.Rock == 0)
    throw std::out_of_range(kFreePriceError);

  if (resourceTransferVisible) {
    if (!resourceJumpTarget) resourceJumpTarget = &GetObject();
    onResourcePaid.AddListener({this, &ResourceHandInPoint::OnResourcePaidSpawnItem});
  }
  // A price totalling 100 with a limit of 5 s gives 20 units per second, so handInInterval below
  // becomes 0.05 s. Without settings the limit is 0, the rate is infinite and the interval is 0.
  const GameSettings* settings = AssetAccessor::Settings();
  const float maxHandInTime = settings ? settings->MaxHandInTime() : 0;
  resourcesTakenPerSecond = static_cast<float>(price.Total()) / maxHandInTime;

  // The scales found here are the resting state that shrinking returns to. They are read once, so
  // this has to happen before any scaling routine has touched the canvas or the trigger group.
  if (engine::Canvas* canvas = requirementUis.Canvas())
    baseUiScale = canvas->GetTransform().LocalScale();
  magnifiedUiScale = baseUiScale * requirementUis.magnificationUiFactor;
  if (engine::Canvas* group = triggerGroup.Get())
    baseTriggerScale = group->GetTransform().LocalScale();
  magnifiedTriggerScale = baseTriggerScale * requirementUis.magnificationTriggerFactor;

  handInInterval = engine::WaitRealSeconds{1.0f / resourcesTakenPerSecond};
  resourcesPaid = ResourceCollection{};

  // Subclasses add their completion listeners later: these two run first.
  onHandInComplete.AddListener({this, &ResourceHandInPoint::StopHandingIn});
  onHandInComplete.AddListener({this, &ResourceHandInPoint::DisableRequirementCanvas});
  onHandInTick.AddListener({this, &ResourceHandInPoint::WriteRemainingRequirements});

  TriggerRelay* relay =
      triggerGroup ? triggerGroup->GetObject().GetComponentInChildren<TriggerRelay>(true) : nullptr;
  if (relay) {
    relay->onTriggerEnter.AddListener({this, &ResourceHandInPoint::StartHandingIn});
    relay->onTriggerExit.AddListener({this, &ResourceHandInPoint::StopHandingIn});
  } else {
    // Set-up still goes through without a relay: a subclass that calls StartHandingIn itself can
    // be paid.
    engine::Log::Error("ResourceHandInPoint on '" + GetObject().Name() +
                       "' has no trigger relay in its trigger group: the character cannot pay");
  }

  if (engine::Canvas* canvas = requirementUis.Canvas()) canvas->SetEnabled(true);
  WriteRemainingRequirements();
  isSetUp_ = true;
}

void ResourceHandInPoint::StartHandingIn() {
  if (!isSetUp_) return;
  // Enter and leave are expected to alternate; a second enter (the goal hears
  // both its own volume and its relay) must not leave a first payment routine
  // running unowned at double pace.
  StopRoutine(handingInRoutine);
  StopRoutine(scalingUpRoutine);
  handingInRoutine = StartRoutine(HandingIn());
  scalingUpRoutine = StartRoutine(ScalingUp());
  // Emptying the handle matters as well as stopping the routine, because Scaling tests it through
  // a reference and quits when it is empty.
  if (scalingDownRoutine) {
    StopRoutine(scalingDownRoutine);
    scalingDownRoutine = {};
  }
  onHandInEnter.Invoke();
}

void ResourceHandInPoint::StopHandingIn() {
  if (!isSetUp_) return;
  // Leaving while units are being taken must report false here, since no further Tick runs that
  // could do it.
  if (previousHandingIn) {
    previousHandingIn = false;
    onHandingInStatusChanged.Invoke(false);
  }
  StopRoutine(handingInRoutine);
  // The goal hears every leave twice; one shrinking at a time.
  StopRoutine(scalingDownRoutine);
  scalingDownRoutine = StartRoutine(ScalingDown());
  if (scalingUpRoutine) {
    StopRoutine(scalingUpRoutine);
    scalingUpRoutine = {};
  }
  onHandInExit.Invoke();
}

bool ResourceHandInPoint::IsHandingIn() const {
  return handingInRoutine && resourcesPaid.Total() != previousPaidTotal;
}

engine::Routine ResourceHandInPoint::HandingIn() {
  // The first unit is taken a frame after entering, not inside the trigger's callback.
  co_await engine::WaitFrame{};
  while (true) {
    Tick();
    co_await handInInterval;
  }
}

void ResourceHandInPoint::Tick() {
  // A character that died inside the volume sends no leave: a lost level
  // takes nothing more and cannot be completed.
  const bool lost = GameFlow::Lost();
  if (EconomyCharacter* character = EconomyCharacter::SceneInstance(); character && !lost)
    TakeOneUnit(*character);
  // Listeners hear changes only: a run of paid ticks reports true once, and the first tick that
  // finds nothing to take reports false.
  if (previousHandingIn != IsHandingIn()) {
    previousHandingIn = IsHandingIn();
    onHandingInStatusChanged.Invoke(previousHandingIn);
  }
  // Catching up here ends the window in which IsHandingIn is true, so it must follow the
  // comparison above. With 7 units paid before and 8 now, doing it earlier would compare 8 with 8
  // and the status would never turn true.
  previousPaidTotal = resourcesPaid.Total();
  // Raised before completion, so the labels are rewritten with the last unit counted before the
  // canvas is switched off.
  onHandInTick.Invoke();
  // StopHandingIn is the first completion listener, so the false status and onHandInExit are
  // raised before a subclass hears of the completion.
  if (!lost && resourcesPaid.Satisfies(resourceRequirements)) onHandInComplete.Invoke();
}

void ResourceHandInPoint::TakeOneUnit(EconomyCharacter& character) {
  const ResourceRequirements& price = resourceRequirements;
  // A resource that is fully paid, or that the character has run out of, falls through to the next
  // one. With 2 money and 1 wood wanted and 1 of each carried, the first tick takes the money and
  // the second the wood; the point then waits for the other money.
  if (resourcesPaid.Money < price.Money && character.Money() >= 1) {
    character.RemoveMoney(1);
    // Counted before the event is raised, because IsHandingIn compares this total and listeners
    // may ask it.
    resourcesPaid.Money += 1;
    onResourcePaid.Invoke(ResourceType::Money);
  } else if (resourcesPaid.Rock < price.Rock && character.CurrentRockAmount() >= 1) {
    character.RemoveRocks(1);
    resourcesPaid.Rock += 1;
    onResourcePaid.Invoke(ResourceType::Rock);
  } else if (resourcesPaid.Wood < price.Wood && character.CurrentWoodAmount() >= 1) {
    character.RemoveWood(1);
    resourcesPaid.Wood += 1;
    onResourcePaid.Invoke(ResourceType::Wood);
  }
}

float ResourceHandInPoint::CurrentCanvasScaleLength() const {
  const engine::Canvas* canvas = requirementUis.Canvas();
  return Length(canvas ? canvas->GetTransform().LocalScale() : baseUiScale);
}

// Turns the canvas's current size back into a clock value, so that entering during a shrink
// resumes from the size on screen. Growing from 1 to 1.5 in 0.4 s, a canvas at 1.25 gives 0.25 /
// 0.5 * 0.4 = 0.2 s.
float ResourceHandInPoint::ScalingUpStartClock() const {
  // A factor of 1 swells nothing: start at 0 instead of dividing by zero.
  const float span = Length(magnifiedUiScale) - Length(baseUiScale);
  if (span == 0) return 0;
  return (CurrentCanvasScaleLength() - Length(baseUiScale)) / span *
         requirementUis.magnificationUpTime;
}

float ResourceHandInPoint::ScalingDownStartClock() const {
  // Not the mirror of the swelling's: progress 1 - |current| / |magnified|.
  const float magnified = Length(magnifiedUiScale);
  if (magnified == 0) return 0;
  // At the full magnified size the result is 0, so the shrink takes its whole time. With a
  // magnified scale of 1.5 and 0.6 s, a canvas at 1.25 gives 0.6 - 0.833 * 0.6, about 0.1 s.
  const float time = requirementUis.magnificationDownTime;
  return time - CurrentCanvasScaleLength() / magnified * time;
}

engine::Routine ResourceHandInPoint::ScalingUp() {
  return Scaling(true);
}

engine::Routine ResourceHandInPoint::ScalingDown() {
  return Scaling(false);
}

engine::Routine ResourceHandInPoint::Scaling(bool up) {
  co_await engine::WaitFrame{};
  const ResourceRequirementUis& uis = requirementUis;
  // A reference to the member, so that a handle emptied by StartHandingIn or StopHandingIn is
  // noticed on the next pass. The frame waited above ensures the caller has stored the handle
  // before it is first tested.
  engine::RoutineHandle& handle = up ? scalingUpRoutine : scalingDownRoutine;
  const float duration = up ? uis.magnificationUpTime : uis.magnificationDownTime;
  const engine::Vec3 uiFrom = up ? baseUiScale : magnifiedUiScale;
  const engine::Vec3 uiTo = up ? magnifiedUiScale : baseUiScale;
  const engine::Vec3 triggerFrom = up ? baseTriggerScale : magnifiedTriggerScale;
  const engine::Vec3 triggerTo = up ? magnifiedTriggerScale : baseTriggerScale;
  // The clock is worked out from the canvas alone; the trigger group follows the same clock.
  float clock = up ? ScalingUpStartClock() : ScalingDownStartClock();
  while (true) {
    clock += GetRuntime().GetTime().deltaTime;
    const float a = Progress(clock, duration);
    // At exactly 1 the code below writes the end scales and one more frame passes before the
    // routine finishes here.
    if (a > 1) {
      // Shrinking ends at the base scales whatever the flags say.
      if (uis.scaleUi || !up) SetCanvasScale(uiTo);
      if (uis.scaleTrigger || !up) SetTriggerScale(triggerTo);
      handle = {};
      co_return;
    }
    if (!handle) co_return;
    const float k = engine::math::Clamp01(a);
    if (uis.scaleUi) SetCanvasScale(uiFrom + (uiTo - uiFrom) * k);
    if (uis.scaleTrigger) SetTriggerScale(triggerFrom + (triggerTo - triggerFrom) * k);
    co_await engine::WaitFrame{};
  }
}

void ResourceHandInPoint::SetCanvasScale(const engine::Vec3& scale) {
  if (engine::Canvas* canvas = requirementUis.Canvas()) canvas->GetTransform().SetLocalScale(scale);
}

void ResourceHandInPoint::SetTriggerScale(const engine::Vec3& scale) {
  if (engine::Canvas* group = triggerGroup.Get()) group->GetTransform().SetLocalScale(scale);
}

void ResourceHandInPoint::SpawnJumpingResource(ResourceType resourceType,
                                               const engine::Vec3& source, engine::Object& target) {
  const GameSettings* settings = AssetAccessor::Settings();
  const engine::Object* item = nullptr;
  if (settings) {
    const GameSettings::WorldItemTemplateCollection& templates = settings->WorldItemTemplates();
    switch (resourceType) {
      case ResourceType::Wood:
        item = templates.Wood().Get();
        break;
      case ResourceType::Rock:
        item = templates.Rock().Get();
        break;
      // Money lands here, as does any value outside the enum.
      default:
        item = templates.Money().Get();
        break;
    }
  }
  if (!item) {
    if (!warnedMissingTemplate_)
      engine::Log::Error("ResourceHandInPoint on '" + GetObject().Name() +
                         "': GameSettings.worldItemTemplates has no item for a paid unit; "
                         "paid units fly no item");
    warnedMissingTemplate_ = true;
    return;
  }
  engine::Object& copy = GetRuntime().Instantiate(*item);
  copy.GetTransform().SetPosition(source);
  // The landing callback is what removes the copy; nothing in this class keeps hold of it.
  ItemJumper::Create(copy, target,
                     [](ItemJumper& jumper) { jumper.GetRuntime().Destroy(jumper.GetObject()); });
}

void ResourceHandInPoint::OnResourcePaidSpawnItem(ResourceType type) {
  const EconomyCharacter* character = EconomyCharacter::SceneInstance();
  // The unit is already booked at this point, so a missing character or target costs only the
  // visual.
  if (!character || !resourceJumpTarget) return;
  SpawnJumpingResource(type, character->GetTransform().Position(), *resourceJumpTarget);
}

void ResourceHandInPoint::WriteRemainingRequirements() {
  const ResourceRequirements& price = resourceRequirements;
  WriteToLabel(requirementUis.MoneyNeeded(), price.Money - resourcesPaid.Money);
  WriteToLabel(requirementUis.WoodNeeded(), price.Wood - resourcesPaid.Wood);
  WriteToLabel(requirementUis.RockNeeded(), price.Rock - resourcesPaid.Rock);
}

void ResourceHandInPoint::WriteToLabel(engine::UiLabel* label, int32_t value) {
  if (label) label->text = std::to_string(value);
}

void ResourceHandInPoint::DisableRequirementCanvas() {
  if (engine::Canvas* canvas = requirementUis.Canvas()) canvas->SetEnabled(false);
}

}  // namespace vorn
