#pragma once
// On the character: keeps the ragdoll's bones frozen (kinematic, no
// collision) so that the character moves as its one capsule, and at a loss
// hands them from the animator to physics. While the limp body's root lies
// below the water surface (height 0) it is floated up and its drift slowed.
//
// The death volume's trigger callback may be what begins the ragdoll: bodies
// then turn dynamic inside the physics phase and take part from the next step.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {
class Rigidbody;
}

namespace vorn {

class CharacterRagdoll : public engine::Component {
  ENGINE_COMPONENT(CharacterRagdoll)

 public:
  void Start() override;
  void FixedUpdate() override;

  // Listener on GameEvents.onGameLost.
  void BeginRagdoll();

  engine::Ref<engine::Animator> animator;
  // Upward speed change per physics step and per metre below the surface.
  float buoyancyStrength = 0.4f;
  // Share of the horizontal speed taken per physics step under water.
  float viscosity = 0.075f;
  // Every bone with a body below the ragdoll root, each once, in tree order.
  std::vector<engine::Ref<engine::Object>> ragdollAnchors;

 private:
  void EnableRagdollComponents();
  static engine::Rigidbody* Root();
};

}  // namespace vorn
