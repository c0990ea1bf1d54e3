/*
 * Brings a level from scene creation to the end of loading. Awake applies the settings and starts
 * generation, then Update polls until the generator, the minimum display time and the screen
 * manager all permit LoadingDone. State changes, including a reload, go through LevelFlow.
 */
#include "flow/LevelManager.h"

#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/SaveDataManager.h"
#include "engine/scene/Runtime.h"
#include "flow/LevelFlow.h"
#include "level/LevelGenerator.h"
#include "ui/UIManager.h"

#include "engine/physics/PhysicsWorld.h"

namespace vorn {

void LevelManager::Awake() {
  if (GameEvents* events = GameEvents::SceneInstance()) events->onLevelAwake.Invoke();
  const GameSettings* settings = AssetAccessor::Settings();
  engine::Runtime& rt = GetRuntime();
  if (settings && settings->TargetFramerate() != 0) {
    rt.GetTime().targetFrameRate = settings->TargetFramerate();
  }
  if (settings && settings->LevelOverrideEnabled()) {
    // The override goes into the save data before generation is started below.
    if (SaveDataManager* save = SaveDataManager::SceneInstance()) {
      save->SetCurrentLevel(settings->LevelOverride());
    }
  }
  // Without settings there is no minimum wait.
  loadingScreenTimeLeft = settings ? settings->MinimumLoadingScreenTime() : 0;
  if (auto* physics = rt.GetModule<engine::PhysicsWorld>()) physics->SetGravity({0, -9.81f, 0});
  LevelFlow::Take(LevelTransition::LoadingStarted);
  if (LevelGenerator* generator = LevelGenerator::SceneInstance())
    generator->StartLevelGeneration();
}

void LevelManager::Update() {
  LevelGenerator* generator = LevelGenerator::SceneInstance();
  // The screen manager drops a switch asked for during another, so the main
  // menu also waits until the loading screen's own switch has finished.
  auto screensIdle = [&] {
    const UIManager* screens = GetRuntime().FindObjectOfType<UIManager>();
    // A missing screen manager counts as idle, so it cannot hold up loading.
    return !screens || !screens->isTransitioning;
  };
  if (generator && generator->generationComplete && loadingScreenTimeLeft <= 0 && screensIdle())
    LevelFlow::Take(LevelTransition::LoadingDone);
  // Counts down during generation too, so the two waits overlap. The test above precedes the
  // subtraction: 1.0 s at 0.25 s per frame passes on the fifth update.
  loadingScreenTimeLeft -= GetRuntime().GetTime().deltaTime;
}

void LevelManager::ReloadLevel() {
  LevelFlow::Take(LevelTransition::Reloaded);
}

}  // namespace vorn
