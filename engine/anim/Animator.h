#pragma once
// Plays an AnimatorController on the object's child transforms.
//
// Each frame (LateUpdate, early, so game LateUpdates see the pose) every
// layer advances its state by scaled time × speed × the state's speed, takes
// the first transition whose exit time and conditions hold (any-state
// transitions first; a trigger is used up by the transition it fires), and
// cross-fades. Layer 0 sets the pose; each higher layer blends its pose over
// it by its weight, on the bones of its mask. Only channels that some clip of
// the controller animates are written; other bones are left alone.
//
// Replacing the controller keeps the values of parameters that exist in the
// new one with the same type, drops the others and starts every layer again
// in its default state. Unknown parameter or state names are reported once
// per name as an error line and otherwise ignored.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/scene/Ref.h"

namespace engine {

class Object;
class TypeRegistry;
void RegisterAnimTypes(TypeRegistry& reg);

class Animator : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  float speed = 1;

  int ExecutionOrder() const override { return order::kAnimator; }
  void LateUpdate() override;
  // Takes up a controller that content assigned to the field directly.
  void OnValidate() override;

  const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }
  void SetController(std::shared_ptr<AnimatorController> controller);

  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Pending (set and not yet used).
  bool IsTriggerSet(std::string_view name) const;

  int LayerCount() const { return static_cast<int>(layers_.size()); }
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Switches at once to a state, in `layer` or (-1) the first layer that has it.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  void CrossFade(std::string_view state, float seconds, int layer = -1);
  // Advances and applies by `dt` seconds (LateUpdate does this with scaled time).
  void Advance(float dt);

  AnimatorStateInfo CurrentStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  bool HasState(std::string_view state, int layer = -1) const;

 private:
  friend void RegisterAnimTypes(TypeRegistry&);

  struct Param {
    std::string name;
    AnimatorParameterType type;
    float f = 0;
    bool b = false;
  };
  struct LayerRun {
    int state = -1;
    float time = 0;  // seconds in state, state speed applied
    int next = -1;
    float nextTime = 0;
    float fadeElapsed = 0;
    float fadeDuration = 0;
    float weight = 1;
  };
  struct Bone {
    std::string path;
    Ref<Object> object;
    Vec3 bindPosition{0};
    Quat bindRotation{1, 0, 0, 0};
    bool position = false;  // animated channels of the current controller
    bool rotation = false;
  };

  const AnimatorLayer* LayerDef(int layer) const;
  const AnimatorState* StateDef(int layer, int state) const;
  float StateLength(const AnimatorState* s) const;
  AnimatorStateInfo Info(int layer, int state, float time) const;
  Param* FindParam(std::string_view name, AnimatorParameterType type);
  const Param* FindParam(std::string_view name, AnimatorParameterType type) const;
  void ReportOnce(const std::string& what) const;

  void Rebind();
  bool StepLayer(int layer, float dt);
  bool Conditions(const AnimatorTransition& t) const;
  bool ExitTimeMet(const AnimatorTransition& t, float before, float after) const;
  bool Begin(int layer, const AnimatorTransition& t);
  bool Enter(int layer, int state);
  bool Exit(int layer, int state, float time);
  bool Notify(int layer, int state, float time, bool enter);
  void ApplyPose();
  void SampleState(int layer, int state, float time, std::vector<Vec3>& pos,
                   std::vector<Quat>& rot) const;

  std::shared_ptr<AnimatorController> controller_;
  // The controller the parameters and layers were made for.
  std::weak_ptr<AnimatorController> applied_;
  uint64_t generation_ = 0;  // bumps when the controller changes
  bool needsBind_ = false;   // bones are found at the first step after a change
  std::vector<Param> params_;
  std::vector<LayerRun> layers_;
  std::vector<Bone> bones_;
  // Bone poses while blending (base, layer, fading-in state), kept so a
  // frame's pose costs no allocation.
  struct Pose {
    std::vector<Vec3> position;
    std::vector<Quat> rotation;
  };
  std::array<Pose, 3> scratch_;
  std::unordered_map<std::string, int> boneIndex_;
  mutable std::unordered_set<std::string> reported_;
};

}  // namespace engine
