#pragma once
// The confetti of a won level: when the won screen is raised, every particle
// system on this object and below it starts its burst (one system per colour,
// so the shower is many-coloured). The systems themselves are authored; they
// should not play on awake.

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace vorn {

class WinConfetti : public engine::Component {
  ENGINE_COMPONENT(WinConfetti)

 public:
  void Awake() override;

  void OnGameWonStateEntered();

 private:
  engine::Connections eventConnections_;
};

}  // namespace vorn
