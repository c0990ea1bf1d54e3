#include "engine/scene/Event.h"

#include "engine/scene/Object.h"

namespace engine {

void AuthoredListeners::InvokeAuthored() const {
  if (authored_.empty()) return;
  // A listener may edit the list (or destroy this event's owner): call a copy.
  std::vector<AuthoredListener> snapshot = authored_;
  for (const AuthoredListener& l : snapshot) {
    Object* target = l.target.Get();
    if (target && l.call) l.call->Call(*target, l.argument);
  }
}

}  // namespace engine
