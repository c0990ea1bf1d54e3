/*
 * When the draw list's drawn flag is set, appends the current position, size and colour of every
 * particle whose system is active and enabled, changing no simulation state.
 */
#include "engine/particles/ParticleModule.h"

#include "engine/draw/UiDrawList.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void ParticleModule::OnPresent(Runtime& rt) {
  auto* drawList = rt.GetModule<UiDrawListModule>();
  if (!drawList || !drawList->drawn) return;
  rt.ForEachOfType<ParticleSystem>([drawList](ParticleSystem& s) {
    if (!s.IsActiveAndEnabled()) return;
    for (const Particle& p : s.Particles())
      drawList->list.particles.push_back({s.WorldPosition(p), s.CurrentSize(p), s.CurrentColor(p)});
  });
}

}  // namespace engine
