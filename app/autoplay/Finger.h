#pragma once
// The bot's one finger on the primary pointer: it presses the on-screen
// stick and drags it toward where the character should go, lifts to stop
// or while a jump pad throws the character, and taps screen controls once
// the press is known to land on them. It writes nothing but the pointer.

#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace vorn {

class PlayerCharacter;

namespace autoplay {

class Finger {
 public:
  // Frames of still vertical speed that make a landing.
  static constexpr int kLandingFrames = 4;

  // Up, and not waiting for a landing.
  void Reset();
  // Puts the finger down at `point` (and keeps it there).
  void Hold(engine::Input& input, engine::Vec2 point);
  // Presses the stick, or drags it toward `toward`; lifts when the stick is
  // not there to press or the press did not reach it.
  void Steer(const engine::Runtime& rt, engine::Input& input, const PlayerCharacter& player,
             engine::Vec3 toward);
  void Lift(engine::Input& input);
  // A press and release inside the control, once the press is known to land
  // on it; the finger must be up first. True once tapped.
  bool Click(const engine::Runtime& rt, engine::Input& input, const engine::Object& control);
  // A jump pad throws the character only while the finger is up: a held
  // stick replaces the rise on the next grounded step. True (with the finger
  // lifted) from the throw until the character has landed.
  bool InTheAir(const PlayerCharacter& player, engine::Input& input);

 private:
  bool held_ = false;
  bool onStick_ = false;
  engine::Vec2 pressedAt_{0};
  engine::Vec2 at_{0};
  // Airborne from a jump pad: the finger stays up until the landing.
  bool airborne_ = false;
  int groundedFrames_ = 0;
};

}  // namespace autoplay
}  // namespace vorn
