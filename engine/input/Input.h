#pragma once
// The primary pointer (first touch, or the left mouse button) and the screen.
// Positions are in screen pixels from the bottom-left corner.
//
// The platform layer, tests and the autoplay bot all feed it through the same
// calls: SetPointer() states where the pointer is and whether it is held; the
// runtime turns that into down/up edges at the start of each frame.
//
// The back key (Escape on a keyboard, a phone's back key or gesture) is a
// press without a position: PressBack() now, BackPressed() through the next
// frame.

#include "engine/math/Math.h"

namespace engine {

class Input {
 public:
  // What the pointer is doing now; takes effect at the next frame's start.
  void SetPointer(bool held, Vec2 position);
  void SetPointerPosition(Vec2 position);
  // A press and release that both happen before the next frame still give one
  // down frame followed by one up frame.
  void Tap(Vec2 position);
  void SetScreenSize(int width, int height);
  // How far the screen's notches and rounded corners reach in from each edge,
  // in pixels: (left, bottom) and (right, top). Screen canvases stay clear of them.
  void SetSafeInsets(Vec2 lowerLeft, Vec2 upperRight);
  void PressBack() { pendingBack_ = true; }

  // Called by the runtime at the start of each frame.
  void BeginFrame();

  bool PointerDown() const { return down_; }
  bool PointerHeld() const { return held_; }
  bool PointerUp() const { return up_; }
  Vec2 PointerPosition() const { return position_; }
  bool BackPressed() const { return back_; }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  // The part of the screen clear of notches, in pixels from the bottom-left.
  Vec2 SafeAreaMin() const;
  Vec2 SafeAreaMax() const;

 private:
  bool SafeInsetsFit() const;

  bool pendingHeld_ = false;
  bool pendingTap_ = false;
  Vec2 pendingPosition_{0};
  bool held_ = false;
  bool down_ = false;
  bool up_ = false;
  bool releaseNextFrame_ = false;
  bool pendingBack_ = false;
  bool back_ = false;
  Vec2 position_{0};
  int screenWidth_ = 540;
  int screenHeight_ = 960;
  Vec2 safeLowerLeft_{0};
  Vec2 safeUpperRight_{0};
};

}  // namespace engine
