#pragma once
// The player's input on the character; enabled exactly while the game state
// runs. Declared for the level flow; the player-control issue completes it.

#include "core/SceneSingleton.h"

namespace vorn {

class Player : public SceneSingleton<Player> {
  ENGINE_COMPONENT(Player)
};

}  // namespace vorn
