#pragma once
// A manual tether on a loose body: once attached, the character drags the
// body along by the line, either by steering its velocity (smooth follow) or
// by a tug of impulses, and the tether snaps when the character gets farther
// than maximumDistance. Idle (disabled, its hint canvas shown) until an
// authored binding calls AttachToPlayer.

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "world/TetherController.h"

namespace engine {
class Canvas;
class Object;
class Rigidbody;
}  // namespace engine

namespace vorn {

class Tuggable : public TetherController {
  ENGINE_COMPONENT(Tuggable)

 public:
  float minimumDistance = 2;
  float maximumDistance = 6;
  engine::Ref<engine::Rigidbody> rootBody;
  bool smoothFollow = true;
  float maxFollowSpeed = 4;
  float tugStrength = 0.5f;
  engine::Ref<engine::Canvas> indicator;
  // SmoothFollow or ImpulseFollow, chosen on the first frame.
  void (Tuggable::*move)(float distance, engine::Vec3 direction) = nullptr;

  void AttachToPlayer();
  void DetachFromPlayer();

  void Start() override;
  void FixedUpdate() override;

  void SmoothFollow(float distance, engine::Vec3 direction);
  void ImpulseFollow(float distance, engine::Vec3 direction);

 private:
  engine::Object* Character();
  engine::Ref<engine::Object> character_;
};

}  // namespace vorn
