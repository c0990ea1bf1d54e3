#pragma once
// The engine's execution orders, in one table (lower runs first; components
// that declare none run at 0, in scene order). The game's own are in
// core/ExecutionOrder.h.

namespace engine::order {

// Before every game component's LateUpdate: game code that reads a bone or a
// child's pose after the animator (a camera following a head, a piece
// flying from a hand) sees this frame's pose.
inline constexpr int kAnimator = -1000;
// After every other LateUpdate, so follow logic has moved the cameras before
// the brain blends them into the main camera.
inline constexpr int kCameraBrain = 100000;

}  // namespace engine::order
