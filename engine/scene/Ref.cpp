#include "engine/scene/Ref.h"

#include <algorithm>
#include <functional>

namespace engine {

thread_local CloneContext* CloneContext::active_ = nullptr;

CloneContext::CloneContext() : previous_(active_) {
  active_ = this;
}

CloneContext::CloneContext(CloneScratch& reuse)
    : own_(std::move(reuse)), reuse_(&reuse), previous_(active_) {
  own_.map.clear();
  own_.refs.clear();
  active_ = this;
}

CloneContext::~CloneContext() {
  active_ = previous_;
  if (!reuse_) return;
  own_.map.clear();
  own_.refs.clear();
  *reuse_ = std::move(own_);
}

void CloneContext::Remap() {
  // Stop recording first: retargeting must not record anything new.
  active_ = previous_;
  auto bySource = [](const std::pair<const Tracked*, Tracked*>& entry, const Tracked* source) {
    return std::less<const Tracked*>()(entry.first, source);
  };
  std::sort(own_.map.begin(), own_.map.end(), [](const auto& a, const auto& b) {
    return std::less<const Tracked*>()(a.first, b.first);
  });
  // A Ref recorded twice (assigned again) is retargeted once: its target is
  // then a copy, which is no source.
  for (RefBase* ref : own_.refs) {
    auto it = std::lower_bound(own_.map.begin(), own_.map.end(), ref->Identity(), bySource);
    if (it != own_.map.end() && it->first == ref->Identity()) ref->Retarget(it->second);
  }
  own_.refs.clear();
  active_ = this;
}

}  // namespace engine
