#pragma once
// Mouse and touch both drive the one primary pointer: the left mouse button,
// or the first finger down. While one of them holds the pointer the other is
// ignored, and so are further fingers. Positions are screen pixels from the
// bottom-left corner.

#include <cstdint>
#include <optional>

#include "engine/input/Input.h"

namespace engine {

class PointerRouter {
 public:
  explicit PointerRouter(Input& input) : input_(&input) {}

  // Before each batch of platform events (once per frame): a press and
  // release inside one batch still reach the game as a down and an up.
  void BeginEvents() { pressedInBatch_ = false; }

  void MouseButton(bool held, Vec2 position);
  void MouseMove(Vec2 position);
  void FingerDown(int64_t finger, Vec2 position);
  void FingerMove(int64_t finger, Vec2 position);
  void FingerUp(int64_t finger, Vec2 position);

 private:
  Input* input_;
  void Press(Vec2 position);
  void Release(Vec2 position);

  bool mouseHeld_ = false;
  bool pressedInBatch_ = false;
  std::optional<int64_t> finger_;
};

}  // namespace engine
