#pragma once
// A sold block in flight to its monetizer; pays the character its value when
// it lands (the block left the backpack at launch).

#include "economy/BlockMonetizer.h"
#include "economy/EconomyCharacter.h"
#include "economy/FlyingBlock.h"
#include "engine/scene/Ref.h"

namespace vorn {

class MonetizeBlock : public FlyingBlock {
  ENGINE_COMPONENT(MonetizeBlock)

 public:
  EconomyCharacter* TargetCharacter() const { return targetCharacter.Get(); }
  void SetTargetCharacter(EconomyCharacter* c) { targetCharacter = c; }
  vorn::BlockMonetizer* BlockMonetizer() const { return blockMonetizer.Get(); }
  void SetBlockMonetizer(vorn::BlockMonetizer* m) { blockMonetizer = m; }
  int Money() const { return money; }
  void SetMoney(int m) { money = m; }

  engine::Ref<EconomyCharacter> targetCharacter;
  engine::Ref<vorn::BlockMonetizer> blockMonetizer;
  int money = 0;

 protected:
  engine::Vec3 TargetPosition() const override;
  void Land() override;
};

}  // namespace vorn
