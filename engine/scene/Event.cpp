#include "engine/scene/Event.h"

#include "engine/scene/Object.h"

namespace engine {

void AuthoredListeners::InvokeAuthored(const std::vector<AuthoredListener>& list) {
  // A listener may edit the list (or destroy this event's owner): call a copy.
  // The copy is the point, not a slip.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  const std::vector<AuthoredListener> snapshot = list;
  for (const AuthoredListener& l : snapshot) {
    Object* target = l.target.Get();
    if (target && l.call) l.call->Call(*target, l.argument);
  }
}

}  // namespace engine
