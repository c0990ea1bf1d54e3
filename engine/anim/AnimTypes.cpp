/*
 * Describes the animation types to a TypeRegistry, pairing each name used in content text with a
 * C++ member so that authored clips, controllers and animators can be filled in. RegisterAnimTypes
 * is the entry point and hands the same registry to the two helpers before it adds the Animator
 * component. The strings are the keys that content is written with, so a member can be renamed
 * freely, while a changed string no longer matches existing content.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Reflection.h"

namespace engine {
namespace {

// Keys and curves are records nested in a clip; the clip alone is an asset that other content
// refers to by path.
void RegisterClipTypes(TypeRegistry& reg) {
  reg.Record<PositionKey>("PositionKey")
      .Field("time", &PositionKey::time)
      .Field("value", &PositionKey::value);
  reg.Record<RotationKey>("RotationKey")
      .Field("time", &RotationKey::time)
      .Field("value", &RotationKey::value);
  reg.Record<BoneCurve>("BoneCurve")
      .Field("path", &BoneCurve::path)
      .Field("position", &BoneCurve::position)
      .Field("rotation", &BoneCurve::rotation);
  reg.Asset<AnimationClip>("AnimationClip")
      .Field("name", &AnimationClip::name)
      .Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("curves", &AnimationClip::curves);
}

void RegisterControllerTypes(TypeRegistry& reg) {
  // A parameter that gives no type keeps the struct's default, which is Float.
  reg.Enum<AnimatorParameterType>("AnimatorParameterType",
                                  {{"Float", AnimatorParameterType::Float},
                                   {"Bool", AnimatorParameterType::Bool},
                                   {"Trigger", AnimatorParameterType::Trigger}});
  using Mode = AnimatorCondition::Mode;
  // If and IfNot read Bool and Trigger parameters, the other four read Float ones. A mode paired
  // with the wrong type makes the condition fail in Animator::Conditions.
  reg.Enum<Mode>("AnimatorConditionMode", {{"If", Mode::If},
                                           {"IfNot", Mode::IfNot},
                                           {"Greater", Mode::Greater},
                                           {"Less", Mode::Less},
                                           {"Equals", Mode::Equals},
                                           {"NotEqual", Mode::NotEqual}});
  reg.Record<AnimatorParameter>("AnimatorParameter")
      .Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultFloat", &AnimatorParameter::defaultFloat)
      .Field("defaultBool", &AnimatorParameter::defaultBool);
  reg.Record<AnimatorCondition>("AnimatorCondition")
      .Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
  // The destination is a state name in the same layer, looked up when the transition begins.
  // exitTime counts in lengths of the state's clip, duration in seconds at animator speed 1.
  reg.Record<AnimatorTransition>("AnimatorTransition")
      .Field("destination", &AnimatorTransition::destination)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("duration", &AnimatorTransition::duration);
  // The clip is given by its name among the controller's clips, not by a path.
  reg.Record<AnimatorState>("AnimatorState")
      .Field("name", &AnimatorState::name)
      .Field("clip", &AnimatorState::clip)
      .Field("speed", &AnimatorState::speed)
      .Field("transitions", &AnimatorState::transitions)
      .Field("behaviours", &AnimatorState::behaviours);
  reg.Record<AnimatorLayer>("AnimatorLayer")
      .Field("name", &AnimatorLayer::name)
      .Field("defaultWeight", &AnimatorLayer::defaultWeight)
      .Field("mask", &AnimatorLayer::mask)
      .Field("defaultState", &AnimatorLayer::defaultState)
      .Field("states", &AnimatorLayer::states)
      .Field("anyStateTransitions", &AnimatorLayer::anyStateTransitions);
  reg.Asset<AnimatorController>("AnimatorController")
      .Field("parameters", &AnimatorController::parameters)
      .Field("layers", &AnimatorController::layers)
      .Field("clips", &AnimatorController::clips)
      .Field("baseController", &AnimatorController::baseController);
}

}  // namespace

void RegisterAnimTypes(TypeRegistry& reg) {
  RegisterClipTypes(reg);
  RegisterControllerTypes(reg);
  // The controller is taken up by Animator::OnValidate after the load.
  reg.Component<Animator>()
      .Field("speed", &Animator::speed)
      .Field("controller", &Animator::controller_)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace engine
