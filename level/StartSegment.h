#pragma once
// Marks the level's start segment, next to its LevelSegment: where the player
// character begins once the level is complete.

#include "core/SceneSingleton.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "level/LevelSegment.h"

namespace vorn {

class StartSegment : public SceneSingleton<StartSegment> {
  ENGINE_COMPONENT(StartSegment)

 public:
  // Position and rotation for the player character; null when unassigned.
  engine::Transform* PlayerStartTransform() const;
  // The LevelSegment on this object, found on the first read and then kept.
  vorn::LevelSegment* LevelSegment();

  engine::Ref<engine::Object> playerStartTransform;
  engine::Ref<vorn::LevelSegment> levelSegment;
};

}  // namespace vorn
