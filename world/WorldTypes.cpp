/*
 * Tells the type registry which components, enums, records, fields and methods content may name,
 * and binds each name to its C++ member. RegisterWorldTypes is the single entry point and runs one
 * helper per group. The quoted strings are what content files spell out, so changing one breaks
 * the content that uses it, while a C++ member can be renamed freely if its string stays. A new
 * authored field has to be added here as well as in its class.
 */
#include "world/WorldTypes.h"

#include "engine/anim/AnimatorController.h"
#include "engine/content/Reflection.h"
#include "world/ApplyImpulseWhenEnabled.h"
#include "world/DestroyAllChildColliders.h"
#include "world/DestroyIfNotOnAspectRatio.h"
#include "world/InteractableTrigger.h"
#include "world/LightToggle.h"
#include "world/ObjectSpawner.h"
#include "world/ParticleEffectController.h"
#include "world/RandomAnimatorController.h"
#include "world/RandomDestroy.h"
#include "world/RandomTransform.h"
#include "world/Rotator.h"
#include "world/RuntimeColliderDisabler.h"
#include "world/SelectRandomChild.h"
#include "world/SingleMeshTrigger.h"
#include "world/TransformLock.h"
#include "world/TransformTweener.h"
#include "world/Translator.h"
#include "world/TriggerEventActivator.h"
#include "world/TriggerEvents.h"
#include "world/TriggerRelay.h"

namespace vorn {

namespace {

// Covers the components that move, turn or hold transforms. For the tweener and the translator,
// the enums and records come first and the component whose fields use them follows.
void RegisterMotion(engine::TypeRegistry& reg) {
  using TT = TransformTweener;
  // Content writes these values by name, such as "PingPong", so the enumerators' numeric order
  // does not matter to it. The owner's name in front keeps this enum apart from those of other
  // classes.
  reg.Enum<TT::TweenPlaybackType>("TransformTweener.TweenPlaybackType",
                                  {{"Single", TT::TweenPlaybackType::Single},
                                   {"Loop", TT::TweenPlaybackType::Loop},
                                   {"PingPong", TT::TweenPlaybackType::PingPong}});
  reg.Enum<TT::TweenType>("TransformTweener.TweenType",
                          {{"Lerp", TT::TweenType::Lerp},
                           {"EaseInQuad", TT::TweenType::EaseInQuad},
                           {"CustomCurve", TT::TweenType::CustomCurve}});
  // A plain value type without a component of its own, described so that its three parts can be
  // authored by key.
  reg.Record<TT::TransformData>("TransformTweener.TransformData")
      .Field("position", &TT::TransformData::position)
      .Field("rotation", &TT::TransformData::rotation)
      .Field("scale", &TT::TransformData::scale);
  // Delays and durations come as minimum and maximum pairs, and both ends are separate fields;
  // equal ends leave no spread.
  reg.Component<TT>()
      .Field("startTransform", &TT::startTransform)
      .Field("endTransform", &TT::endTransform)
      .Field("tweenPlaybackType", &TT::tweenPlaybackType)
      .Field("tweenType", &TT::tweenType)
      .Field("tweenCurve", &TT::tweenCurve)
      .Field("minimumStartDelay", &TT::minimumStartDelay)
      .Field("maximumStartDelay", &TT::maximumStartDelay)
      .Field("minimumTweenTime", &TT::minimumTweenTime)
      .Field("maximumTweenTime", &TT::maximumTweenTime);

  using TR = Translator;
  // Has the same three value names as the tweener's playback enum but is a different C++ type, so
  // it needs its own entry.
  reg.Enum<TR::TranslationType>("Translator.TranslationType",
                                {{"Single", TR::TranslationType::Single},
                                 {"Loop", TR::TranslationType::Loop},
                                 {"PingPong", TR::TranslationType::PingPong}});
  // Selects which pair of limits below applies. With "Speed" and both speeds at 2, a path of 10
  // units takes 5 seconds each way.
  reg.Enum<TR::TranslationParamType>(
      "Translator.TranslationParamType",
      {{"Speed", TR::TranslationParamType::Speed}, {"Time", TR::TranslationParamType::Time}});
  // Transforms are authored as object paths, such as "Deck" for transformToTranslate, and speeds
  // as plain numbers. Fields can be left out: a ferry authored without delays or movement times
  // loads with no error.
  reg.Component<TR>()
      .Field("translationType", &TR::translationType)
      .Field("translationParamType", &TR::translationParamType)
      .Field("transformToTranslate", &TR::transformToTranslate)
      .Field("minimumStartDelay", &TR::minimumStartDelay)
      .Field("maximumStartDelay", &TR::maximumStartDelay)
      .Field("startPosition", &TR::startPosition)
      .Field("endPosition", &TR::endPosition)
      .Field("minimumMovementSpeed", &TR::minimumMovementSpeed)
      .Field("maximumMovementSpeed", &TR::maximumMovementSpeed)
      .Field("minimumMovementTime", &TR::minimumMovementTime)
      .Field("maximumMovementTime", &TR::maximumMovementTime);

  // The speed is in degrees per second: 90 makes a quarter turn in one second, about the right
  // axis of rotationAxisTransform.
  reg.Component<Rotator>()
      .Field("transformToRotate", &Rotator::transformToRotate)
      .Field("rotationAxisTransform", &Rotator::rotationAxisTransform)
      .Field("rotationSpeed", &Rotator::rotationSpeed);
  // The leading colons name a class declared outside this namespace. It has no fields here, but
  // needs the entry so that content can name the type.
  reg.Component<::TransformLock>();
}

// Covers components that pick, place, remove or spawn objects.
void RegisterRandomisers(engine::TypeRegistry& reg) {
  using RT = RandomTransform;
  // Its parts match those of the tweener's TransformData, but the two are distinct types; the
  // prefix stops their registered names from colliding.
  reg.Record<RT::TransformData>("RandomTransform.TransformData")
      .Field("position", &RT::TransformData::position)
      .Field("rotation", &RT::TransformData::rotation)
      .Field("scale", &RT::TransformData::scale);
  reg.Component<RT>().Field("transforms", &RT::transforms);
  // Registered without fields, so content can attach it but has nothing to set on it.
  reg.Component<SelectRandomChild>();
  reg.Component<RandomDestroy>().Field("percentageChanceToDestroy",
                                       &RandomDestroy::percentageChanceToDestroy);
  reg.Component<DestroyIfNotOnAspectRatio>()
      .Field("aspectRatios", &DestroyIfNotOnAspectRatio::aspectRatios)
      .Field("tolerance", &DestroyIfNotOnAspectRatio::tolerance);
  reg.Component<ObjectSpawner>()
      .Field("objectToSpawn", &ObjectSpawner::objectToSpawn)
      .Field("spawnTransform", &ObjectSpawner::spawnTransform)
      .Field("spawnInterval", &ObjectSpawner::spawnInterval)
      .Field("destroyEnabled", &ObjectSpawner::destroyEnabled)
      .Field("spawnedObjectsDestroyTime", &ObjectSpawner::spawnedObjectsDestroyTime);
  reg.Component<RandomAnimatorController>().Field("controllerVariants",
                                                  &RandomAnimatorController::controllerVariants);
}

// Just the impulse is authored here; the two collider components are attached by name alone.
void RegisterPhysicsHelpers(engine::TypeRegistry& reg) {
  reg.Component<ApplyImpulseWhenEnabled>().Field("impulse", &ApplyImpulseWhenEnabled::impulse);
  reg.Component<::RuntimeColliderDisabler>();
  reg.Component<DestroyAllChildColliders>();
}

void RegisterEffects(engine::TypeRegistry& reg) {
  // Its systems are collected at run time; nothing to author.
  reg.Component<ParticleEffectController>();
}

// Covers interactables and the trigger components. Methods are listed beside fields where content
// needs to reach a function by name, as with Interact and Activate.
void RegisterInteraction(engine::TypeRegistry& reg) {
  // Abstract: content names LightToggle.
  reg.Component<Interactable>("Interactable").Method("Interact", &Interactable::Interact);
  // Links it to the Interactable entry above, which is where Interact is registered; LightToggle
  // adds no fields or methods of its own.
  reg.Component<LightToggle>().Base<Interactable>();
  reg.Component<InteractableTrigger>()
      .Field("interactables", &InteractableTrigger::interactables)
      .Method("Activate", &InteractableTrigger::Activate);
  // Both event lists are exposed as fields, so the reactions to the player are authored rather
  // than coded.
  reg.Component<::TriggerRelay>()
      .Field("onTriggerEnter", &::TriggerRelay::onTriggerEnter)
      .Field("onTriggerExit", &::TriggerRelay::onTriggerExit);
  // The running count is a public member too, but is left out because it is run-time state.
  reg.Component<TriggerEvents>()
      .Field("onTriggerActivatorEnter", &TriggerEvents::onTriggerActivatorEnter)
      .Field("onTriggerActivatorExit", &TriggerEvents::onTriggerActivatorExit);
  // A bare marker: its presence on an object is all that TriggerEvents looks for.
  reg.Component<TriggerEventActivator>();
  reg.Component<SingleMeshTrigger>();
}

}  // namespace

// Call this on a registry before loading content that names these types. Each helper fills in its
// own group, and a type missing from all five stays unknown to that registry unless it is
// registered elsewhere.
void RegisterWorldTypes(engine::TypeRegistry& reg) {
  RegisterInteraction(reg);
  RegisterMotion(reg);
  RegisterRandomisers(reg);
  RegisterPhysicsHelpers(reg);
  RegisterEffects(reg);
}

}  // namespace vorn
