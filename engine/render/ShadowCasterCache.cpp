/*
 * Sort compares each caster with its state from the last frame and raises due_ when the kept map's
 * contents change; KeptMapDue then drops unseen casters and hands over the flag, so the order is
 * BeginFrame, every Sort, KeptMapDue.
 */
#include "engine/render/ShadowCasterCache.h"

namespace engine {
namespace {

bool SamePlace(const ShadowCasterCache::Caster& a, const ShadowCasterCache::Caster& b) {
  return a.model == b.model && a.mesh == b.mesh && a.meshVersion == b.meshVersion && a.cut == b.cut;
}

}  // namespace

void ShadowCasterCache::BeginFrame(bool refitted) {
  ++frame_;
  if (refitted) due_ = true;
}

bool ShadowCasterCache::Sort(const Caster& caster) {
  auto [it, added] = entries_.try_emplace(caster.id);
  Entry& e = it->second;
  // Catches a gap even when no KeptMapDue call erased the entry in between.
  const bool wasFresh = !added && e.seen + 1 == frame_;
  if (added || !wasFresh || !SamePlace(e.last, caster)) {
    // Moved (or new, or back after a frame away): drawn every frame for now.
    if (e.still && e.last.reaches) due_ = true;
    e.still = false;
    e.stillFrames = 0;
  } else if (!e.still && ++e.stillFrames >= kStillFrames) {
    e.still = true;
    if (caster.reaches) due_ = true;
  }
  e.last = caster;
  e.seen = frame_;
  return e.still;
}

bool ShadowCasterCache::KeptMapDue() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.seen == frame_) {
      ++it;
      continue;
    }
    // Tested before the erase, which destroys the only record that the map held it.
    if (it->second.still && it->second.last.reaches) due_ = true;
    it = entries_.erase(it);
  }
  const bool due = due_;
  due_ = false;
  return due;
}

void ShadowCasterCache::Clear() {
  entries_.clear();
  due_ = true;
}

}  // namespace engine
