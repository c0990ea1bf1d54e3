#pragma once
// The root component of every segment template: where the segment joins the
// previous one (entrance) and where the next one joins it (exit). Both must
// be descendants of the segment's object; validation clears any other value
// with an error line.

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class LevelSegment : public engine::Component {
  ENGINE_COMPONENT(LevelSegment)

 public:
  // Null when unassigned (or cleared by validation).
  engine::Transform* Entrance() const;
  engine::Transform* Exit() const;

  void OnValidate() override;

  engine::Ref<engine::Object> entrance;
  engine::Ref<engine::Object> exit;

 private:
  void ValidatePoint(engine::Ref<engine::Object>& point, std::string_view fieldName);
};

}  // namespace vorn
