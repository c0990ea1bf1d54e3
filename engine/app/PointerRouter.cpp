/*
 * Gives the pointer one owner at a time: a press counts when neither mouse nor finger holds it,
 * and then just the owner's moves and release pass.
 */
#include "engine/app/PointerRouter.h"

namespace engine {

void PointerRouter::Press(Vec2 position) {
  pressedInBatch_ = true;
  input_->SetPointer(true, position);
}

void PointerRouter::Release(Vec2 position) {
  // Tap delivers both halves: the down on the coming frame, the up on the one after.
  if (pressedInBatch_) {
    input_->Tap(position);
  } else {
    input_->SetPointer(false, position);
  }
}

void PointerRouter::MouseButton(bool held, Vec2 position) {
  // A mouse press ignored because of a finger leaves mouseHeld_ false, so its release is dropped
  // here too.
  if (finger_ || held == mouseHeld_) return;
  mouseHeld_ = held;
  if (held) {
    Press(position);
  } else {
    Release(position);
  }
}

void PointerRouter::MouseMove(Vec2 position) {
  if (!finger_) input_->SetPointerPosition(position);
}

void PointerRouter::FingerDown(int64_t finger, Vec2 position) {
  if (finger_ || mouseHeld_) return;
  finger_ = finger;
  Press(position);
}

void PointerRouter::FingerMove(int64_t finger, Vec2 position) {
  if (finger_ == finger) input_->SetPointerPosition(position);
}

void PointerRouter::FingerUp(int64_t finger, Vec2 position) {
  if (finger_ != finger) return;
  finger_.reset();
  Release(position);
}

}  // namespace engine
