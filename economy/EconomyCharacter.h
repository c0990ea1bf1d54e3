#pragma once
// The character as the economy sees it: the money and the wood and rock it
// carries, with their add and remove steps, and the point collected pieces
// fly into. The character sits above the economy (it carries the economy's
// blocks, sells to its monetizers and feeds its printers), so it derives from
// this base and the economy never names it; the scene-instance lookup finds
// the one character as this type too.
//
// It derives from the level generator's view of the character in turn, so
// one component is all three: LevelCharacter, EconomyCharacter, Character.

#include "core/SceneSingleton.h"
#include "engine/math/Math.h"
#include "level/LevelCharacter.h"

namespace vorn {

class EconomyCharacter : public SceneSingleton<EconomyCharacter, LevelCharacter> {
 public:
  virtual int Money() const = 0;
  virtual int CurrentWoodAmount() const = 0;
  virtual int CurrentRockAmount() const = 0;

  virtual void AddMoney(int moneyToAdd) = 0;
  virtual void RemoveMoney(int moneyToRemove) = 0;
  virtual void AddWood(int wood) = 0;
  virtual void RemoveWood(int wood) = 0;
  virtual void AddRocks(int rocks) = 0;
  virtual void RemoveRocks(int rocks) = 0;

  // Where collected pieces fly to and launched land chunks start from, in
  // world space: the look's pickup point, or the character itself without one.
  virtual engine::Vec3 PickupPoint() const = 0;
};

}  // namespace vorn
