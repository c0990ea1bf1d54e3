/*
 * Resolves the states and clips of an animator controller and checks its references on validation.
 * Layers and parameters come from the end of the baseController chain, while clips are searched
 * from the variant towards its base. The lookups answer a missing name silently, with -1 or null;
 * OnValidate is where missing names are logged.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr int kMaxVariantDepth = 8;  // guards against a base chain that loops

}  // namespace

const AnimatorController& AnimatorController::Graph() const {
  const AnimatorController* c = this;
  // Follows at most eight links, so a looping chain ends on a controller that still has a base;
  // OnValidate detects the loop by that.
  for (int i = 0; i < kMaxVariantDepth && c->baseController; ++i)
    c = c->baseController.get();
  return *c;
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
  const AnimatorController* c = this;
  // The nearest controller wins, which lets a variant's "Run" replace its base's. The <= covers
  // this controller plus up to eight bases, the same reach as Graph().
  for (int i = 0; i <= kMaxVariantDepth && c; ++i, c = c->baseController.get()) {
    for (const auto& clip : c->clips) {
      if (clip && clip->name == name) return clip.get();
    }
  }
  return nullptr;
}

int AnimatorController::FindState(const AnimatorLayer& layer, std::string_view name) {
  for (size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::DefaultState(const AnimatorLayer& layer) {
  if (layer.states.empty()) return -1;
  const int i = FindState(layer, layer.defaultState);
  // An unknown default name falls back to state 0, so -1 means a layer without states.
  return i >= 0 ? i : 0;
}

void AnimatorController::OnValidate() {
  for (auto& clip : clips) {
    if (clip) clip->OnValidate();
  }
  const AnimatorController& g = Graph();
  if (g.baseController) Log::Error("animator controller " + Path() + ": its base chain loops");
  auto hasParam = [&](const std::string& n) {
    for (const auto& p : g.parameters) {
      if (p.name == n) return true;
    }
    return false;
  };
  auto check = [&](const AnimatorLayer& layer, const AnimatorTransition& t) {
    if (FindState(layer, t.destination) < 0) {
      Log::Error("animator controller " + Path() + ": transition to missing state \"" +
                 t.destination + "\" in layer " + layer.name);
    }
    for (const auto& c : t.conditions) {
      if (!hasParam(c.parameter)) {
        Log::Error("animator controller " + Path() + ": condition on missing parameter \"" +
                   c.parameter + "\"");
      }
    }
  };
  for (const AnimatorLayer& layer : g.layers) {
    for (const auto& t : layer.anyStateTransitions)
      check(layer, t);
    for (const AnimatorState& s : layer.states) {
      for (const auto& t : s.transitions)
        check(layer, t);
      // The states are the base's, but the search starts at this controller, so a variant's own
      // clips count.
      if (!s.clip.empty() && !FindClip(s.clip)) {
        Log::Error("animator controller " + Path() + ": state \"" + s.name +
                   "\" plays missing clip \"" + s.clip + "\"");
      }
    }
  }
}

}  // namespace engine
