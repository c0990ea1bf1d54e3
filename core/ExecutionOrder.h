#pragma once
// The game's execution orders, in one table (lower runs first; components
// that declare none run at 0, in scene order). The engine's own are in
// engine/scene/ExecutionOrder.h.

namespace vorn::order {

// After the screen manager, the player character and every other listener
// of GameEvents.onLevelAwake (all at 0) have woken, since its own creation
// step raises that event.
inline constexpr int kLevelManager = 1000;
// After the particle systems it watches (0), so a system that stops this
// frame is seen stopped this frame.
inline constexpr int kParticleEffectController = 1000;

}  // namespace vorn::order
