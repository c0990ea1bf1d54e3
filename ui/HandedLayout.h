#pragma once
// Lays the HUD's buttons out for the player's hand: as authored for a
// right-handed player, mirrored left to right for a left-handed one (anchors,
// pivot and offset across the screen's middle). Only the listed elements
// move; the stick still appears wherever the finger lands.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiRect.h"

namespace vorn {

class HandedLayout : public engine::Component {
  ENGINE_COMPONENT(HandedLayout)

 public:
  // Keeps the authored layout and applies the stored hand.
  void Awake() override;

  void SetLeftHanded(bool leftHanded);
  bool LeftHanded() const { return leftHanded_; }

  std::vector<engine::Ref<engine::UiRect>> mirrored;

 private:
  struct Authored {
    engine::Ref<engine::UiRect> rect;
    engine::Vec2 anchorMin{0};
    engine::Vec2 anchorMax{0};
    engine::Vec2 pivot{0};
    engine::Vec3 anchoredPosition{0};
  };
  std::vector<Authored> authored_;
  bool leftHanded_ = false;
};

}  // namespace vorn
