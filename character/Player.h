#pragma once
// The player's presence in play: enabled exactly while the game state runs
// (the game state switches it). It has no behaviour of its own.

#include "core/SceneSingleton.h"

namespace vorn {

class Player : public SceneSingleton<Player> {
  ENGINE_COMPONENT(Player)
};

}  // namespace vorn
