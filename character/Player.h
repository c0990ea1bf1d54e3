#pragma once
// The player's presence in play: enabled exactly while the game state runs
// (the game state switches it). It has no behaviour of its own. It is kept
// apart from the character because the two are switched by different owners
// at different moments: the character is on from the end of loading (the
// main menu shows it standing), this only while play runs.

#include "core/SceneSingleton.h"

namespace vorn {

class Player : public SceneSingleton<Player> {
  ENGINE_COMPONENT(Player)
};

}  // namespace vorn
