/*
 * Picks the index to keep, then switches off and destroys the remaining children. Without children
 * it logs an error and does nothing.
 */
#include "world/SelectRandomChild.h"

#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void SelectRandomChild::Awake() {
  engine::Object& self = GetObject();
  const int count = self.ChildCount();
  if (count == 0) {
    engine::Log::Error("SelectRandomChild on '" + self.Name() + "' has no children");
    return;
  }
  const int keep = GetRuntime().GetRandom().Range(0, count);
  // Gathered first, so that no child is touched while the loop still goes by index.
  std::vector<engine::Object*> others;
  for (int i = 0; i < count; ++i) {
    if (i != keep) others.push_back(&self.Child(i));
  }
  for (engine::Object* other : others) {
    // Destruction completes later in the frame; switching the child off hides it at once.
    other->SetActive(false);
    GetRuntime().Destroy(*other);
  }
}

}  // namespace vorn
