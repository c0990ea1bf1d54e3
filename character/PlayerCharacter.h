#pragma once
// The player's character. Declared for the level flow; the player-control
// issue gives it its steering, experience and event listeners.

#include "character/Character.h"

namespace vorn {

class PlayerCharacter : public Character {
  ENGINE_COMPONENT(PlayerCharacter)
};

}  // namespace vorn
