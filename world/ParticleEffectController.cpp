#include "world/ParticleEffectController.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void ParticleEffectController::Start() {
  particleSystems.clear();
  GetObject().ForEachInChildren<engine::ParticleSystem>(
      [this](engine::ParticleSystem* system) { particleSystems.emplace_back(system); });
  // Each found system on its own: playing with children would also start
  // systems under inactive children, which are neither found nor waited for.
  for (const auto& system : particleSystems)
    system->Play(false);
}

void ParticleEffectController::Update() {
  for (const auto& system : particleSystems) {
    // A system destroyed by other code counts as stopped.
    if (system && system->IsPlaying()) return;
  }
  GetRuntime().Destroy(GetObject());
}

}  // namespace vorn
