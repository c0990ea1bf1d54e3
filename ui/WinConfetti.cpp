/*
 * Connects to the scene's GameEvents on waking and, when a win is raised, plays the particle
 * systems found from its own object.
 */
#include "ui/WinConfetti.h"

#include "core/GameEvents.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"

namespace vorn {

void WinConfetti::Awake() {
  // Clearing first keeps a repeated Awake from connecting twice.
  eventConnections_.Clear();
  GameEvents* events = GameEvents::SceneInstance();
  if (!events) {
    engine::Log::Error("WinConfetti on '" + GetObject().Name() + "' finds no GameEvents");
    return;
  }
  eventConnections_.Add(
      events->onGameWonStateEntered.Connect({this, &WinConfetti::OnGameWonStateEntered}));
}

void WinConfetti::OnGameWonStateEntered() {
  for (engine::ParticleSystem* system :
       GetObject().GetComponentsInChildren<engine::ParticleSystem>())
    system->Play(false);
}

}  // namespace vorn
