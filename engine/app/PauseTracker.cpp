/*
 * Compares with the runtime's own state, so repeating the call each frame changes nothing.
 */
#include "engine/app/PauseTracker.h"

#include "engine/scene/Runtime.h"

namespace engine {

void PauseTracker::Apply(Runtime& rt) const {
  if (rt.ApplicationPaused() != Paused()) rt.SetApplicationPaused(Paused());
}

}  // namespace engine
