/*
 * Setters only store pending state; BeginFrame turns it into the held state and the down and up
 * edges, so readers see one steady answer for a whole frame.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::SetPointer(bool held, Vec2 position) {
  pendingHeld_ = held;
  pendingPosition_ = position;
}

void Input::SetPointerPosition(Vec2 position) {
  pendingPosition_ = position;
}

void Input::Tap(Vec2 position) {
  pendingTap_ = true;
  pendingHeld_ = false;
  pendingPosition_ = position;
}

void Input::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

void Input::BeginFrame() {
  bool wasHeld = held_;
  position_ = pendingPosition_;
  // A tap's release frame ignores newer pending input except position; a tap queued meanwhile
  // stays pending for the following frame.
  if (releaseNextFrame_) {
    releaseNextFrame_ = false;
    held_ = false;
    down_ = false;
    up_ = true;
    return;
  }
  if (pendingTap_) {
    pendingTap_ = false;
    held_ = true;
    down_ = !wasHeld;
    up_ = false;
    releaseNextFrame_ = true;
    return;
  }
  held_ = pendingHeld_;
  down_ = held_ && !wasHeld;
  up_ = !held_ && wasHeld;
}

}  // namespace engine
