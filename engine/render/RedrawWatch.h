#pragma once
// Spares the battery while the game is paused: a paused frame is drawn only
// when something it shows changed since the last frame drawn (a transform
// anywhere in the scene, the screen's size, or any quad, text or particle of
// the frame's draw list). While time runs every frame is drawn.

#include <cstdint>
#include <optional>

namespace engine {

class Runtime;

class RedrawWatch {
 public:
  // Whether this frame must be drawn; call once per frame, after the draw
  // list is filled.
  bool NeedsDraw(const Runtime& rt);

  // What the frame would show, as one number (equal frames, equal numbers).
  static uint64_t Signature(const Runtime& rt);

 private:
  std::optional<uint64_t> lastDrawn_;
};

}  // namespace engine
