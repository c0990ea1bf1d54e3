#include "economy/GameStateHandInTrigger.h"

#include "core/GameFlow.h"
#include "core/Tags.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace vorn {

namespace {

// One callable shared by every goal; enabling the won state twice wins once.
void EnableGameWonState() {
  if (GameFlow* flow = GameFlow::SceneInstance()) flow->EnterWonState();
}

}  // namespace

void GameStateHandInTrigger::Start() {
  onHandInComplete.AddListener(&EnableGameWonState);
}

void GameStateHandInTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.GetObject().CompareTag(kPlayerTag)) StartHandingIn();
}

void GameStateHandInTrigger::OnTriggerExit(engine::Collider& other) {
  if (other.GetObject().CompareTag(kPlayerTag)) StopHandingIn();
}

}  // namespace vorn
