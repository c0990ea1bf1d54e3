/*
 * Aims a sold block at its monetizer's end point, or at its own start without one, and credits the
 * money on landing if the character still exists.
 */
#include "economy/MonetizeBlock.h"

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace vorn {

engine::Vec3 MonetizeBlock::TargetPosition() const {
  const vorn::BlockMonetizer* monetizer = blockMonetizer.Get();
  const engine::Object* end = monetizer ? monetizer->BlocksEndTransform() : nullptr;
  return end ? end->GetTransform().Position() : startingPosition;
}

void MonetizeBlock::Land() {
  if (EconomyCharacter* character = targetCharacter.Get()) character->AddMoney(money);
}

}  // namespace vorn
