#include "engine/scene/Ref.h"

namespace engine {

thread_local CloneContext* CloneContext::active_ = nullptr;

CloneContext::CloneContext() : previous_(active_) {
  active_ = this;
}

CloneContext::~CloneContext() {
  active_ = previous_;
}

void CloneContext::Remap() {
  // Stop recording first: retargeting must not record anything new.
  active_ = previous_;
  for (RefBase* ref : refs_) {
    auto it = map_.find(ref->Identity());
    if (it != map_.end()) ref->Retarget(it->second);
  }
  refs_.clear();
  active_ = this;
}

}  // namespace engine
