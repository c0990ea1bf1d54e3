#pragma once
// An animator controller: parameters, and per layer a state machine of named
// states playing clips, with transitions on conditions and exit times.
//
// A variant is a controller with a baseController: it uses the base's
// parameters, layers and states, and its own clips replace the base's clips
// of the same name (the rest come from the base).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/scene/Resources.h"

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  // If / IfNot test a bool or trigger; the others compare a float.
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // Exit time in normalized state time. Below 1 it is met each loop as the
  // state passes that fraction; from 1 on, once reached it stays met.
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0.25f;  // seconds of cross-fade; 0 switches at once
};

struct AnimatorState {
  std::string name;
  std::string clip;  // name of a clip of the controller; empty: holds the pose
  float speed = 1;
  std::vector<AnimatorTransition> transitions;
  std::vector<std::shared_ptr<StateBehaviour>> behaviours;
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;  // layer 0 always counts fully
  // Bones (paths) a layer above 0 overrides; empty: every bone its clips animate.
  std::vector<std::string> mask;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // checked first
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  std::vector<std::shared_ptr<AnimationClip>> clips;
  std::shared_ptr<AnimatorController> baseController;

  std::string_view AssetTypeName() const override { return "AnimatorController"; }
  // Reports states, clips and parameters that are named but missing.
  void OnValidate() override;

  // The controller whose parameters and layers are used (the base of a variant).
  const AnimatorController& Graph() const;
  const AnimationClip* FindClip(std::string_view name) const;
  static int FindState(const AnimatorLayer& layer, std::string_view name);
  static int DefaultState(const AnimatorLayer& layer);
};

}  // namespace engine
