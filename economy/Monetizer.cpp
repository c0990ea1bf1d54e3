#include "economy/Monetizer.h"

#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "economy/EconomyCharacter.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace vorn {

void Monetizer::OnEnable() {
  // An exchange on a plot shown again at unlock is enabled twice; its
  // listeners must be added once or every unit would pay two coins.
  if (listenersAdded_) return;
  listenersAdded_ = true;
  coinReward = 0;
  const GameSettings* settings = AssetAccessor::Settings();
  coinIntervalSeconds = engine::WaitSeconds{settings ? settings->BlockMonetizeTime() : 0};
  // The labels keep their first values: the exchange's price never runs out.
  onHandInTick.RemoveListener(
      {static_cast<ResourceHandInPoint*>(this), &Monetizer::WriteRemainingRequirements});
  onHandingInStatusChanged.AddListener({this, &Monetizer::HandleCoinSending});
  onResourcePaid.AddListener({this, &Monetizer::IncrementReward});
  if (IsSetUp() && !resourceJumpTarget)
    engine::Log::Error("Monetizer on '" + GetObject().Name() +
                       "' has no resource jump target: coins start from the exchange itself");
}

void Monetizer::IncrementReward(ResourceType) {
  coinReward += 1;
}

void Monetizer::HandleCoinSending(bool handingIn) {
  if (payingOutRoutine) StopRoutine(payingOutRoutine);
  if (!handingIn) payingOutRoutine = StartRoutine(SendingCoins());
}

engine::Object& Monetizer::CoinSource() {
  return resourceJumpTarget ? *resourceJumpTarget : GetObject();
}

engine::Routine Monetizer::SendingCoins() {
  co_await engine::WaitFrame{};
  while (coinReward > 0) {
    coinReward -= 1;
    if (EconomyCharacter* character = EconomyCharacter::SceneInstance()) {
      SpawnJumpingResource(ResourceType::Money, CoinSource().GetTransform().Position(),
                           character->GetObject());
      character->AddMoney(1);
    }
    co_await coinIntervalSeconds;
  }
  resourcesPaid = ResourceCollection{};
  payingOutRoutine = {};
}

}  // namespace vorn
