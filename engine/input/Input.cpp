/*
 * Turns pointer reports that arrive at any time into one steady state per frame. The pointer
 * setters write pending fields; BeginFrame moves these into the fields the getters read and
 * derives the down and up edges from the previous held value. Screen size and safe insets skip
 * that step and apply at once.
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

void Input::SetSafeInsets(Vec2 lowerLeft, Vec2 upperRight) {
  safeLowerLeft_ = glm::max(lowerLeft, Vec2(0));
  safeUpperRight_ = glm::max(upperRight, Vec2(0));
}

// Insets that leave nothing (a tiny window) give the whole screen back.
bool Input::SafeInsetsFit() const {
  const Vec2 screen(screenWidth_, screenHeight_);
  // Strict on both axes: insets of 300 and 240 on a 540 pixel width leave nothing and don't fit.
  return glm::all(glm::lessThan(safeLowerLeft_ + safeUpperRight_, screen));
}

Vec2 Input::SafeAreaMin() const {
  return SafeInsetsFit() ? safeLowerLeft_ : Vec2(0);
}

Vec2 Input::SafeAreaMax() const {
  const Vec2 screen(screenWidth_, screenHeight_);
  return SafeInsetsFit() ? screen - safeUpperRight_ : screen;
}

void Input::BeginFrame() {
  bool wasHeld = held_;
  position_ = pendingPosition_;
  back_ = pendingBack_;
  pendingBack_ = false;
  // The second half of a tap. It returns before pending presses are looked at, so a new tap or
  // hold waits one frame and still gets its own down edge.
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
