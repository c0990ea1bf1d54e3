#pragma once
// The character the player steers: carried resources, money and its own
// events. Only what the level flow uses is declared so far; the character
// issue completes it (body, backpack, oxygen, collection, upgrades).
//
// Abstract: the scene's one character is a PlayerCharacter.

#include "core/EventWrapper.h"
#include "core/SceneSingleton.h"

namespace vorn {

class Character : public SceneSingleton<Character> {
 public:
  int CurrentWoodAmount() const { return currentWoodAmount; }
  int CurrentRockAmount() const { return currentRockAmount; }
  int Money() const { return money; }

  // Raised when the character drowns or suffocates.
  EventWrapper<> onCharacterDied;

  int currentWoodAmount = 0;
  int currentRockAmount = 0;
  int money = 0;
};

}  // namespace vorn
