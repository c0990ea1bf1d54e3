#pragma once
// Code attached to a state of an animator controller. Shared by every
// animator that uses the controller; told which animator entered or left.
// A behaviour may change the animator's controller from these callbacks.
// Behaviours are assets so content can attach them to states by path; a
// game behaviour registers itself with TypeRegistry::Asset<> and names its
// own type.

#include <string_view>

#include "engine/scene/Resources.h"

namespace engine {

class Animator;

struct AnimatorStateInfo {
  std::string_view name;
  int layer = 0;
  float normalizedTime = 0;  // loops counted: 2.5 is half-way through the third
  float length = 0;          // seconds of the state's clip
};

class StateBehaviour : public Asset {
 public:
  std::string_view AssetTypeName() const override { return "StateBehaviour"; }
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
  // When the animator leaves the state: at the end of a cross-fade away from
  // it, at an instant transition, or when Play() replaces it. Not sent when
  // the controller is replaced or the animator is disabled.
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

}  // namespace engine
