/*
 * Turns the start marker's references into plain pointers, null when there is nothing to point to.
 */
#include "level/StartSegment.h"

namespace vorn {

engine::Transform* StartSegment::PlayerStartTransform() const {
  return playerStartTransform ? &playerStartTransform->GetTransform() : nullptr;
}

vorn::LevelSegment* StartSegment::LevelSegment() {
  // A reference set in content is kept; a lookup that finds nothing is repeated on the next call.
  if (!levelSegment) levelSegment = GetComponent<vorn::LevelSegment>();
  return levelSegment.Get();
}

}  // namespace vorn
