/*
 * Hands out a segment's two joining points as transforms, or null, and on validation clears each
 * reference that is not a true descendant of the segment, logging one error for each.
 */
#include "level/LevelSegment.h"

#include <string>

#include "engine/log/Log.h"

namespace vorn {

namespace {

engine::Transform* TransformOf(const engine::Ref<engine::Object>& point) {
  return point ? &point->GetTransform() : nullptr;
}

}  // namespace

engine::Transform* LevelSegment::Entrance() const {
  return TransformOf(entrance);
}

engine::Transform* LevelSegment::Exit() const {
  return TransformOf(exit);
}

void LevelSegment::OnValidate() {
  ValidatePoint(entrance, "Entrance");
  ValidatePoint(exit, "Exit");
}

void LevelSegment::ValidatePoint(engine::Ref<engine::Object>& point, std::string_view fieldName) {
  const engine::Object& self = GetObject();
  // The segment's own object is ruled out separately, so the result does not depend on how
  // IsChildOf answers for a transform and itself. An empty reference also falls through to the
  // error.
  if (point && point.Get() != &self && point->GetTransform().IsChildOf(self.GetTransform())) return;
  point.Reset();
  engine::Log::Error("LevelSegment on '" + self.Name() + "': '" + std::string(fieldName) +
                     "' must be assigned a transform that is a child of the level segment");
}

}  // namespace vorn
