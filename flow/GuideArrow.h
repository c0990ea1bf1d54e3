#pragma once
// An arrow on the ground that shows the player the next thing to do, as
// NextGoal chooses it. It lies `aheadDistance` in front of the character,
// turned toward the target; when the target is off screen it slides out
// along the way to the screen's edge, so it points from where the target
// leaves the picture. Within `fadeDistance` of the target it fades, and it
// is gone at `hiddenDistance`. It shows only while the level is played.
//
// It reads the scene and moves its own arrow, nothing else: no event, no
// physics, no random draw. The target is chosen again every
// `refreshSeconds` of real time (the rule walks the level's sources); the
// arrow follows the character every frame.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "flow/NextGoal.h"
#include "level/Route.h"

namespace engine {
class MeshRenderer;
}

namespace vorn {

class GuideArrow : public engine::Component {
  ENGINE_COMPONENT(GuideArrow)

 public:
  void Start() override;
  // After the character has moved this frame.
  void LateUpdate() override;

  // --- authored --------------------------------------------------------------
  // The arrow's renderer; its object is moved and turned, its material's
  // alpha faded. The mesh points along +Z.
  engine::Ref<engine::MeshRenderer> arrow;
  float aheadDistance = 1.8f;
  float fadeDistance = 3.0f;
  float hiddenDistance = 1.0f;
  float heightAboveFeet = 0.06f;
  // Share of the screen's width and height kept clear at each edge, and
  // how far the arrow's mesh reaches ahead of its middle.
  float screenMargin = 0.08f;
  float tipLength = 0.55f;
  float refreshSeconds = 0.25f;
  // How quickly the arrow glides to where it belongs (1/seconds).
  float followRate = 10.0f;

  // Opacity for a flat distance to the target: 1 beyond fadeDistance, 0
  // within hiddenDistance, linear between.
  float Opacity(float distance) const;
  // The target being pointed at (kind None while nothing is).
  const NextGoal::Choice& Target() const { return target_; }
  // The fade the arrow was last drawn with (0: hidden), before the
  // material's own alpha.
  float CurrentOpacity() const { return opacity_; }

 private:
  // The character's feet, or nothing outside play.
  bool Playing(engine::Vec3& feet);
  void Choose();
  // Where along the way from `from` (metres, up to `length`) the arrow lies.
  float Reach(engine::Vec3 from, engine::Vec3 direction, float length) const;
  void Show(float opacity);

  Route route_;
  NextGoal rule_;
  NextGoal::Choice target_;
  double chosenAt_ = 0;
  bool placed_ = false;
  float opacity_ = 0;
  // The material's own alpha, which the fade scales.
  float baseAlpha_ = 1;
};

}  // namespace vorn
