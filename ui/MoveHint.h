#pragma once
// The one gesture taught on the first play: on level 1, until the character
// has first moved `learnDistance` metres (on the ground plane) from where it
// stood when play began, a hand drags in a loop over the lower screen above
// the words "HOLD AND DRAG TO MOVE". Once learned, the store remembers it
// (kLearnedKey = 1) and the hint never shows again, in any level or run.
//
// It sits on the game screen, so it only runs while the screen is shown;
// `panel` (the hand and the words) is what it shows and hides. Nothing of it
// catches a touch: the stick underneath gets every press.

#include <string_view>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace vorn {

class MoveHint : public engine::Component {
  ENGINE_COMPONENT(MoveHint)

 public:
  static constexpr std::string_view kLearnedKey = "MoveHintLearned";

  void OnEnable() override;
  void Update() override;
  void OnValidate() override;

  // True while the hint is up.
  bool Showing() const { return showing_; }
  // Whether the store says the gesture was learned.
  bool Learned() const;

  // --- authored --------------------------------------------------------------
  engine::Ref<engine::Object> panel;
  engine::Ref<engine::UiRect> hand;
  // The drag, as the hand's anchored position: from the press to the lift.
  engine::Vec2 dragFrom{-90, 0};
  engine::Vec2 dragTo{90, 60};
  float loopSeconds = 1.8f;
  float learnDistance = 2;
  int level = 1;

 private:
  void Show(bool show);
  void Learn();
  void Animate();
  float Travelled() const;

  bool showing_ = false;
  bool started_ = false;
  engine::Vec3 startPosition_{0};
  float clock_ = 0;
};

}  // namespace vorn
