/*
 * Runs a controller's layers as state machines and writes the blended result to child transforms.
 * Each advance binds bones if the controller changed, steps the layers in order, then samples the
 * active clips over the bind pose. Setters only store parameters; transitions read them on the
 * next step. State behaviours are called in the middle of a step and may replace the controller,
 * which rebuilds the parameters and layers. A generation counter detects this, and a false result
 * passed up the call chain ends the step before stale references are used.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {

// An empty mask admits every bone. An entry covers its own path and everything below it: "Hips"
// admits "Hips" and "Hips/Spine", but not "HipsLeft", because the next character must be a slash.
bool InMask(const std::vector<std::string>& mask, const std::string& path) {
  if (mask.empty()) return true;
  for (const std::string& m : mask) {
    if (path == m ||
        (path.size() > m.size() && path.compare(0, m.size(), m) == 0 && path[m.size()] == '/')) {
      return true;
    }
  }
  return false;
}

}  // namespace

void Animator::LateUpdate() {
  Advance(GetRuntime().GetTime().deltaTime);
}

// The message text is the key, so a fault met on every frame is logged once while a different one
// still gets through.
void Animator::ReportOnce(const std::string& what) const {
  if (!reported_.insert(what).second) return;
  Log::Error("animator on " + std::string(Name()) + ": " + what);
}

// --- controller --------------------------------------------------------------

void Animator::OnValidate() {
  // The controller field can be assigned without SetController. The weak copy remembers which one
  // the run-time arrays were built for, so an unchanged controller keeps its running states.
  if (applied_.lock() != controller_) SetController(controller_);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  // Tells a Notify loop further up the stack that its layer and state indices no longer belong to
  // the current controller.
  ++generation_;
  std::vector<Param> old = std::move(params_);
  std::vector<LayerRun> oldLayers = std::move(layers_);
  std::vector<std::string> oldLayerNames;
  if (controller_) {
    for (const auto& l : controller_->Graph().layers)
      oldLayerNames.push_back(l.name);
  }
  controller_ = std::move(controller);
  applied_ = controller_;
  params_.clear();
  layers_.clear();
  if (!controller_) return;
  const AnimatorController& g = controller_->Graph();
  for (const AnimatorParameter& p : g.parameters) {
    Param v{p.name, p.type, p.defaultFloat, p.defaultBool};
    // A value set at run time survives the swap when name and type both match; otherwise the
    // parameter starts from its authored default.
    for (const Param& o : old) {
      if (o.name == p.name && o.type == p.type) v = o;
    }
    params_.push_back(v);
  }
  for (const AnimatorLayer& l : g.layers) {
    // Only the weight can be carried over. State and fade start afresh, since the old indices mean
    // nothing in the new graph.
    LayerRun run;
    run.weight = l.defaultWeight;
    for (size_t i = 0; i < oldLayerNames.size() && i < oldLayers.size(); ++i) {
      if (oldLayerNames[i] == l.name) run.weight = oldLayers[i].weight;
    }
    layers_.push_back(run);
  }
  // Binding waits for the next Advance, so several swaps in a row cost one search of the
  // hierarchy.
  needsBind_ = true;
}

void Animator::Rebind() {
  // Known bones are kept and only their channel flags are cleared. Capturing them again would take
  // the currently animated pose as the bind pose.
  needsBind_ = false;
  for (Bone& b : bones_)
    b.position = b.rotation = false;
  if (!controller_) return;
  for (const AnimatorLayer& layer : controller_->Graph().layers) {
    // Every state of every layer is bound up front, so a state change needs no search and the bind
    // pose is read before these clips move the bone.
    for (const AnimatorState& s : layer.states) {
      const AnimationClip* clip = s.clip.empty() ? nullptr : controller_->FindClip(s.clip);
      if (!s.clip.empty() && !clip) ReportOnce("state \"" + s.name + "\" has no clip " + s.clip);
      if (!clip) continue;
      for (const BoneCurve& c : clip->curves) {
        auto it = boneIndex_.find(c.path);
        if (it == boneIndex_.end()) {
          Transform* t = c.path.empty() ? &GetTransform() : GetTransform().Find(c.path);
          if (!t) {
            ReportOnce("no child \"" + c.path + "\" for clip " + clip->name);
            continue;
          }
          Bone b;
          b.path = c.path;
          b.object = t->GetObject();
          b.bindPosition = t->LocalPosition();
          b.bindRotation = t->LocalRotation();
          it = boneIndex_.emplace(c.path, static_cast<int>(bones_.size())).first;
          bones_.push_back(b);
        }
        Bone& b = bones_[static_cast<size_t>(it->second)];
        // The flags gather over all clips. A bone moved by one state is therefore still written in
        // a state that leaves it alone, which brings it back to its bind pose.
        b.position = b.position || !c.position.empty();
        b.rotation = b.rotation || !c.rotation.empty();
      }
    }
  }
}

// --- parameters --------------------------------------------------------------

Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type) {
  // Shares the const search; the cast only gives back the write access that this overload's caller
  // already has.
  return const_cast<Param*>(std::as_const(*this).FindParam(name, type));
}

const Animator::Param* Animator::FindParam(std::string_view name,
                                           AnimatorParameterType type) const {
  for (const Param& p : params_) {
    // The type must match too: SetBool on a trigger finds nothing, is reported and changes
    // nothing. Getters then answer 0 or false.
    if (p.name == name && p.type == type) return &p;
  }
  ReportOnce("no parameter \"" + std::string(name) + "\" of that type");
  return nullptr;
}

float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Float);
  return p ? p->f : 0;
}
bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Bool);
  return p && p->b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Float)) p->f = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Bool)) p->b = value;
}
void Animator::SetTrigger(std::string_view name) {
  // Triggers share the bool's storage. One stays set until a transition with a condition on it
  // begins, or until ResetTrigger.
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Trigger);
  return p && p->b;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0;
  return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= LayerCount()) {
    ReportOnce("no layer " + std::to_string(layer));
    return;
  }
  // A NaN or infinite weight becomes 0 here, before it can spread through the blend into the
  // transforms.
  layers_[static_cast<size_t>(layer)].weight = std::isfinite(weight) ? math::Clamp01(weight) : 0;
}

// --- states ------------------------------------------------------------------

const AnimatorLayer* Animator::LayerDef(int layer) const {
  if (!controller_) return nullptr;
  const auto& layers = controller_->Graph().layers;
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
  return &layers[static_cast<size_t>(layer)];
}

const AnimatorState* Animator::StateDef(int layer, int state) const {
  const AnimatorLayer* l = LayerDef(layer);
  if (!l || state < 0 || state >= static_cast<int>(l->states.size())) return nullptr;
  return &l->states[static_cast<size_t>(state)];
}

// The result is always positive because callers divide by it. A state with no clip, or with one of
// no length, counts as one second long.
float Animator::StateLength(const AnimatorState* s) const {
  const AnimationClip* clip = s && !s->clip.empty() ? controller_->FindClip(s->clip) : nullptr;
  return clip && clip->length > 0 ? clip->length : 1.0f;
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
  const AnimatorState* s = StateDef(layer, state);
  if (!s) return {{}, layer, 0, 0};
  const float len = StateLength(s);
  // Time is not wrapped, so the normalised value counts loops: 3 s into a 2 s clip gives 1.5.
  return {s->name, layer, time / len, len};
}

AnimatorStateInfo Animator::CurrentStateInfo(int layer) const {
  const AnimatorLayer* l = LayerDef(layer);
  if (!l) return {{}, layer, 0, 0};
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  // A layer that has not been stepped yet answers with the default state it would enter. During a
  // fade, the state being left is the one reported.
  if (run.state < 0) return Info(layer, AnimatorController::DefaultState(*l), 0);
  return Info(layer, run.state, run.time);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

bool Animator::HasState(std::string_view state, int layer) const {
  for (int i = 0; i < LayerCount(); ++i) {
    if (layer >= 0 && i != layer) continue;
    if (AnimatorController::FindState(*LayerDef(i), state) >= 0) return true;
  }
  return false;
}

// Returns false when a behaviour replaced the controller; the remaining behaviours are then
// skipped, and the caller must return without touching its layer references.
bool Animator::Notify(int layer, int state, float time, bool enter) {
  // Holds the old controller, and so the state definition, alive while its behaviours run.
  const auto keep = controller_;
  const AnimatorState* s = StateDef(layer, state);
  if (!s || s->behaviours.empty()) return true;
  // The list and the state info are taken before the first call, so later behaviours get the same
  // info whatever an earlier one does to the layer.
  const auto behaviours = s->behaviours;
  const AnimatorStateInfo info = Info(layer, state, time);
  const uint64_t gen = generation_;
  for (const auto& b : behaviours) {
    if (!b) continue;
    auto call = [&] { enter ? b->OnStateEnter(*this, info) : b->OnStateExit(*this, info); };
    if (HasRuntime()) {
      GetRuntime().Invoke(*this, enter ? "OnStateEnter" : "OnStateExit", call);
    } else {
      call();
    }
    if (generation_ != gen) return false;
  }
  return true;
}

bool Animator::Enter(int layer, int state) {
  return Notify(layer, state, 0, true);
}
bool Animator::Exit(int layer, int state, float time) {
  return Notify(layer, state, time, false);
}

// A negative layer means the first one that has the state. The start time is a fraction of the
// clip: 0.5 of a 2 s clip starts at 1 s.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const auto keep = controller_;
  for (int i = 0; i < LayerCount(); ++i) {
    if (layer >= 0 && i != layer) continue;
    const int s = AnimatorController::FindState(*LayerDef(i), state);
    if (s < 0) continue;
    LayerRun& run = layers_[static_cast<size_t>(i)];
    // The layer is switched before any callback, so a behaviour that asks sees the new state. The
    // copy keeps what the exit calls need, including the incoming state of an interrupted fade.
    const LayerRun before = run;
    run.state = s;
    run.time = normalizedTime * StateLength(StateDef(i, s));
    run.next = -1;
    const uint64_t gen = generation_;
    if (before.state >= 0 && !Exit(i, before.state, before.time)) return;
    if (before.next >= 0 && !Exit(i, before.next, before.nextTime)) return;
    if (generation_ == gen) Enter(i, s);
    return;
  }
  ReportOnce("no state \"" + std::string(state) + "\"");
}

void Animator::CrossFade(std::string_view state, float seconds, int layer) {
  for (int i = 0; i < LayerCount(); ++i) {
    if (layer >= 0 && i != layer) continue;
    if (AnimatorController::FindState(*LayerDef(i), state) < 0) continue;
    AnimatorTransition t;
    t.destination = std::string(state);
    t.duration = seconds;
    // With no current state there is nothing to fade from, so the state starts at once.
    if (layers_[static_cast<size_t>(i)].state < 0) {
      Play(state, i);
    } else {
      Begin(i, t);
    }
    return;
  }
  ReportOnce("no state \"" + std::string(state) + "\"");
}

// --- the step ----------------------------------------------------------------

void Animator::Advance(float dt) {
  // StepLayer holds references into the controller's graph across callbacks; this copy keeps them
  // valid even if a behaviour replaces the controller.
  const auto keep = controller_;
  if (!keep) return;
  if (needsBind_) Rebind();
  const float d = dt * speed;
  for (int i = 0; i < LayerCount(); ++i) {
    if (!StepLayer(i, d)) return;  // the controller was replaced meanwhile
  }
  ApplyPose();
}

// All conditions must hold, so an empty list passes. A condition on an unknown parameter fails,
// and so does one whose mode does not fit the type, such as Greater on a bool.
bool Animator::Conditions(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Param* p = nullptr;
    for (const Param& q : params_) {
      if (q.name == c.parameter) p = &q;
    }
    if (!p) return false;
    using M = AnimatorCondition::Mode;
    const bool isFloat = p->type == AnimatorParameterType::Float;
    bool ok = false;
    switch (c.mode) {
      case M::If:
        ok = !isFloat && p->b;
        break;
      case M::IfNot:
        ok = !isFloat && !p->b;
        break;
      case M::Greater:
        ok = isFloat && p->f > c.threshold;
        break;
      case M::Less:
        ok = isFloat && p->f < c.threshold;
        break;
      case M::Equals:
        ok = isFloat && p->f == c.threshold;
        break;
      case M::NotEqual:
        ok = isFloat && p->f != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitTimeMet(const AnimatorTransition& t, float before, float after) const {
  if (!t.hasExitTime) return true;
  // From 1 upwards the exit time is a threshold that stays met once passed, counted in whole plays
  // of the clip.
  if (t.exitTime >= 1) return after >= t.exitTime;
  // Below 1 it is met once per loop, on the step that crosses it. With 0.75, going from 1.7 to 1.8
  // gives floor(1.05) = 1 > floor(0.95) = 0, so it is met; from 1.8 to 1.9 both are 1, so a
  // condition that turns true then waits for 2.75.
  return std::floor(after - t.exitTime) > std::floor(before - t.exitTime);
}

bool Animator::Begin(int layer, const AnimatorTransition& t) {
  const int dest = AnimatorController::FindState(*LayerDef(layer), t.destination);
  if (dest < 0) {
    ReportOnce("no state \"" + t.destination + "\" to go to");
    // True means only that the controller is still the same. Returning before the triggers are
    // cleared leaves them set.
    return true;
  }
  // Taking the transition uses up its triggers; otherwise one SetTrigger could fire again on later
  // steps.
  for (const AnimatorCondition& c : t.conditions) {
    for (Param& p : params_) {
      if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) p.b = false;
    }
  }
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  // Without a duration the old state exits before the new one enters. With a fade the order is
  // reversed: the new state enters now, and StepLayer exits the old one when the fade ends.
  if (t.duration <= 0) {
    const int old = run.state;
    const float oldTime = run.time;
    run.state = dest;
    run.time = 0;
    run.next = -1;
    if (old >= 0 && !Exit(layer, old, oldTime)) return false;
    return Enter(layer, dest);
  }
  run.next = dest;
  run.nextTime = 0;
  run.fadeElapsed = 0;
  run.fadeDuration = t.duration;
  return Enter(layer, dest);
}

bool Animator::StepLayer(int layer, float dt) {
  const AnimatorLayer& def = *LayerDef(layer);
  if (layers_[static_cast<size_t>(layer)].state < 0) {
    const int s = AnimatorController::DefaultState(def);
    // A layer without states is skipped and does not stop the others.
    if (s < 0) return true;
    layers_[static_cast<size_t>(layer)].state = s;
    layers_[static_cast<size_t>(layer)].time = 0;
    if (!Enter(layer, s)) return false;
  }
  // Taken only after Enter, because a behaviour may have changed the layer; the state is read
  // again from it for the same reason.
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimatorState& state = *StateDef(layer, run.state);
  const float len = StateLength(&state);
  const float before = run.time / len;
  run.time += dt * state.speed;
  const float after = run.time / len;

  if (run.next >= 0) {
    // Both clips keep playing through the fade, each at its own state's speed, while the fade
    // itself runs on the animator's time alone.
    run.nextTime += dt * StateDef(layer, run.next)->speed;
    run.fadeElapsed += dt;
    // No transition is tested while a fade runs. A 0.25 s fade stepped by 0.1 s ends on the third
    // step, at 0.3.
    if (run.fadeElapsed < run.fadeDuration) return true;
    const int old = run.state;
    const float oldTime = run.time;
    run.state = run.next;
    // The new state keeps the time it gathered during the fade, so its clip does not jump back to
    // the start.
    run.time = run.nextTime;
    run.next = -1;
    return Exit(layer, old, oldTime);
  }
  // Any-state transitions come before the state's own and so win when both are ready; within a
  // list the first match wins, and a layer begins at most one per step.
  for (const AnimatorTransition& t : def.anyStateTransitions) {
    // Without this, a condition that stays true would restart the state again and again.
    if (t.destination == state.name) continue;
    if (ExitTimeMet(t, before, after) && Conditions(t)) return Begin(layer, t);
  }
  for (const AnimatorTransition& t : state.transitions) {
    if (ExitTimeMet(t, before, after) && Conditions(t)) return Begin(layer, t);
  }
  return true;
}

// --- the pose ----------------------------------------------------------------

void Animator::SampleState(int layer, int state, float time, std::vector<Vec3>& pos,
                           std::vector<Quat>& rot) const {
  const AnimatorState* s = StateDef(layer, state);
  const AnimationClip* clip = s && !s->clip.empty() ? controller_->FindClip(s->clip) : nullptr;
  // Bones the clip has no curve for keep what the caller put in the arrays, which is the pose from
  // the layers below.
  if (!clip) return;
  const float t = clip->ClipTime(time);
  for (const BoneCurve& c : clip->curves) {
    auto it = boneIndex_.find(c.path);
    if (it == boneIndex_.end()) continue;
    const auto b = static_cast<size_t>(it->second);
    if (!c.position.empty()) pos[b] = AnimationClip::Sample(c.position, t);
    if (!c.rotation.empty()) rot[b] = AnimationClip::Sample(c.rotation, t);
  }
}

void Animator::ApplyPose() {
  const size_t n = bones_.size();
  if (n == 0) return;
  // Scratch kept from frame to frame: a steady pose allocates nothing.
  Pose& base = scratch_[0];
  Pose& layer = scratch_[1];
  Pose& next = scratch_[2];
  base.position.resize(n);
  base.rotation.resize(n);
  // Each frame starts from the bind pose, not from the transforms, so blends do not build up from
  // one frame to the next.
  for (size_t b = 0; b < n; ++b) {
    base.position[b] = bones_[b].bindPosition;
    base.rotation[b] = bones_[b].bindRotation;
  }
  std::vector<Vec3>& pos = base.position;
  std::vector<Quat>& rot = base.rotation;
  for (int i = 0; i < LayerCount(); ++i) {
    const LayerRun& run = layers_[static_cast<size_t>(i)];
    // The bottom layer counts in full whatever its stored weight, and its mask is not applied
    // below.
    const float weight = i == 0 ? 1.0f : run.weight;
    if (run.state < 0 || weight <= 0) continue;
    layer = base;
    std::vector<Vec3>& lp = layer.position;
    std::vector<Quat>& lr = layer.rotation;
    SampleState(i, run.state, run.time, lp, lr);
    if (run.next >= 0) {
      next = base;
      std::vector<Vec3>& np = next.position;
      std::vector<Quat>& nr = next.rotation;
      SampleState(i, run.next, run.nextTime, np, nr);
      // The duration cannot be zero here: Begin sets next only after handling durations of zero or
      // less.
      const float w = math::Clamp01(run.fadeElapsed / run.fadeDuration);
      for (size_t b = 0; b < n; ++b) {
        lp[b] = math::LerpUnclamped(lp[b], np[b], w);
        lr[b] = math::Slerp(lr[b], nr[b], w);
      }
    }
    const auto& mask = LayerDef(i)->mask;
    for (size_t b = 0; b < n; ++b) {
      if (i > 0 && !InMask(mask, bones_[b].path)) continue;
      // The fade is resolved first, then weighed against the layers below. Fading x from 0 to 4 at
      // w = 0.25 gives 1; a layer weight of 0.5 over a base of 0 then leaves 0.5.
      pos[b] = math::LerpUnclamped(pos[b], lp[b], weight);
      rot[b] = math::Slerp(rot[b], lr[b], weight);
    }
  }
  for (size_t b = 0; b < n; ++b) {
    Object* o = bones_[b].object.Get();
    if (!o) continue;
    // A channel that no bound clip animates is not written, so other code can move it freely.
    if (bones_[b].position) o->GetTransform().SetLocalPosition(pos[b]);
    if (bones_[b].rotation) o->GetTransform().SetLocalRotation(rot[b]);
  }
}

}  // namespace engine
