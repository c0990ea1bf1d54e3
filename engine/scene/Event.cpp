#include "engine/scene/Event.h"

#include "engine/scene/Object.h"

namespace engine {

const std::vector<AuthoredListener>& AuthoredListeners::AuthoredListenerList() const {
  static const List kNone;
  return authored_ ? *authored_ : kNone;
}

AuthoredListeners::List& AuthoredListeners::Edit() {
  if (!authored_)
    authored_ = std::make_shared<List>();
  else if (authored_.use_count() > 1)
    authored_ = std::make_shared<List>(*authored_);
  return *authored_;
}

void AuthoredListeners::InvokeAuthored() const {
  // Held for the whole raise: a listener may edit the list (which then
  // copies it) or destroy this event's owner.
  const std::shared_ptr<const List> list = authored_;
  if (!list) return;
  for (const AuthoredListener& l : *list) {
    Object* target = l.target.Get();
    if (target && l.call) l.call->Call(*target, l.argument);
  }
}

}  // namespace engine
