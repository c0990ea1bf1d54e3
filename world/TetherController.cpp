/*
 * Draws a two-point line from a source object to a socket for as long as a socket is set. Awake
 * puts the line renderer on the source and raises the creation event; the trigger callbacks only
 * raise events and attach nothing themselves. SetTetherSocket starts and stops the DrawTether
 * routine, which rereads both positions on each pass.
 */
#include "world/TetherController.h"

#include "core/GameEvents.h"
#include "core/Tags.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace vorn {

// Fields not listed here take their defaults, so a new authored field must be added to be copied.
TetherController::TetherController(const TetherController& other)
    : Component(other),
      tetherSettings(other.tetherSettings),
      tetherSource(other.tetherSource),
      controlledManually(other.controlledManually) {}

void TetherController::Awake() {
  if (!tetherSource) {
    engine::Log::Error("TetherController on '" + GetObject().Name() +
                       "' has no tetherSource; the line starts at the tether itself");
    tetherSource = &GetObject();
  }
  engine::LineRenderer& line = tetherSource->AddComponent<engine::LineRenderer>();
  line.startColor = tetherSettings.lineColor;
  line.endColor = tetherSettings.lineColor;
  line.startWidth = tetherSettings.lineWidth;
  line.endWidth = tetherSettings.lineWidth;
  line.material = tetherSettings.lineMaterial;
  line.shadowCastingMode = tetherSettings.shadowCastingMode;
  line.textureMode = tetherSettings.textureMode;
  line.SetPositionCount(0);
  lineRenderer = &line;
  // Raised last because a listener may attach the tether during this call, which needs the line in
  // place and already reset to 0 points.
  if (GameEvents* events = GameEvents::SceneInstance()) events->onTetherCreate.Invoke(this);
}

void TetherController::OnDestroy() {
  if (GameEvents* events = GameEvents::SceneInstance()) events->onTetherDestroy.Invoke(this);
}

void TetherController::SetTetherSocket(engine::Object* socket) {
  tetherSocket = socket;
  if (tetherSocket) {
    // One drawing routine per tether, however often it is attached.
    if (tetherRoutine) StopRoutine(tetherRoutine);
    tetherRoutine = StartRoutine(DrawTether());
    return;
  }
  // The stopped routine never reaches its own clearing step, so the line is hidden here.
  if (lineRenderer) lineRenderer->SetPositionCount(0);
  if (tetherRoutine) StopRoutine(tetherRoutine);
  tetherRoutine = {};
}

engine::Routine TetherController::DrawTether() {
  if (lineRenderer) lineRenderer->SetPositionCount(2);
  co_await engine::WaitFrame{};
  while (true) {
    // A socket destroyed under the line (the character went away) reads none:
    // the line goes with it.
    if (!tetherSocket) {
      if (lineRenderer) lineRenderer->SetPositionCount(0);
      co_return;
    }
    // If the source or line is gone, the loop idles until the socket goes or the routine is
    // stopped.
    if (lineRenderer && tetherSource) {
      lineRenderer->SetPosition(0, tetherSource->GetTransform().Position());
      lineRenderer->SetPosition(1, tetherSocket->GetTransform().Position());
    }
    co_await engine::WaitFrame{};
  }
}

// Gates entry and exit alike: a tether turned manual while the player is inside raises no exit
// event.
bool TetherController::IsPlayerInArea(const engine::Collider& other) const {
  return !controlledManually && other.GetObject().CompareTag(kPlayerTag);
}

void TetherController::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerInArea(other)) return;
  if (GameEvents* events = GameEvents::SceneInstance()) events->onTetherAreaEnter.Invoke(this);
}

void TetherController::OnTriggerExit(engine::Collider& other) {
  if (!IsPlayerInArea(other)) return;
  if (GameEvents* events = GameEvents::SceneInstance()) events->onTetherAreaExit.Invoke(this);
}

}  // namespace vorn
