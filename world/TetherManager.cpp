/*
 * Turns tether events into socket assignments: giving a tether the player's socket attaches its
 * line, giving it null detaches it. Awake finds the socket before it subscribes, so a creation
 * event already has one to hand out. Creation of the first tether and entry into an area both end
 * in OnTetherAreaEntered, the one place here that sets currentTether.
 */
#include "world/TetherManager.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "world/TetherController.h"

namespace vorn {

void TetherManager::Awake() {
  Initialize();
  if (GameEvents* events = GameEvents::SceneInstance())
    events->onTetherCreate.AddListener({this, &TetherManager::AddController});
  AttachRemainingListeners();
}

void TetherManager::Initialize() {
  tetherControllers.clear();
  FindPlayerSocket();
}

void TetherManager::FindPlayerSocket() {
  playerSocket = GetRuntime().FindWithTag("PlayerTetherSocket");
  // Tethers without a socket stay detached. Called from Initialize, the list has just been emptied
  // and nothing moves.
  for (const engine::Ref<TetherController>& tether : tetherControllers) {
    if (tether && tether->TetherSocket()) tether->SetTetherSocket(playerSocket.Get());
  }
}

void TetherManager::ManualTetherAttach(TetherController* tether) {
  if (tether) tether->SetTetherSocket(playerSocket.Get());
}

void TetherManager::ManualTetherDetach(TetherController* tether) {
  if (tether) tether->SetTetherSocket(nullptr);
}

void TetherManager::AddController(TetherController* tether) {
  if (!tether) return;
  if (!tether->ControlledManually()) tetherControllers.emplace_back(tether);
  // A destroyed current tether reads none, so the next one created takes its place.
  if (currentTether) return;
  // The first tether becomes current and is attached, even a manual one.
  OnTetherAreaEntered(tether);
}

void TetherManager::OnTetherAreaEntered(TetherController* tether) {
  if (!tether) return;
  // Detach first: if the current tether is entered again, the reverse order would leave it without
  // a socket.
  if (currentTether) currentTether->SetTetherSocket(nullptr);
  currentTether = tether;
  tether->SetTetherSocket(playerSocket.Get());
}

// currentTether is kept, so a tether created afterwards is not attached on creation.
void TetherManager::OnTetherAreaExited(TetherController* tether) {
  if (tether) tether->SetTetherSocket(nullptr);
}

void TetherManager::RemoveController(TetherController* controller) {
  // Also sweeps out refs whose tether is already gone.
  std::erase_if(tetherControllers, [controller](const engine::Ref<TetherController>& t) {
    return !t || t.Get() == controller;
  });
}

void TetherManager::AttachRemainingListeners() {
  GameEvents* events = GameEvents::SceneInstance();
  if (!events) return;
  events->onTetherAreaEnter.AddListener({this, &TetherManager::OnTetherAreaEntered});
  events->onTetherAreaExit.AddListener({this, &TetherManager::OnTetherAreaExited});
  events->onTetherDestroy.AddListener({this, &TetherManager::RemoveController});
}

}  // namespace vorn
