#pragma once
// A line drawn every frame between a point on a world object and a socket on
// the player character. An area tether announces when the player walks into
// or out of its trigger volume (the tether manager decides what to attach);
// a manual one is attached and detached by explicit calls only.

#include <memory>

#include "engine/math/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShadowCastingMode.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Material;
class Object;
}  // namespace engine

namespace vorn {

class TetherController : public engine::Component {
  ENGINE_COMPONENT(TetherController)

 public:
  struct TetherSettings {
    engine::LineTextureMode textureMode = engine::LineTextureMode::Stretch;
    engine::ShadowCastingMode shadowCastingMode = engine::ShadowCastingMode::Off;
    float lineWidth = 0.1f;
    engine::Color lineColor{1, 1, 1, 1};
    std::shared_ptr<engine::Material> lineMaterial;
  };

  TetherController() = default;
  // A copy starts detached, with no line of its own until its creation.
  TetherController(const TetherController& other);

  TetherSettings tetherSettings;
  engine::Ref<engine::Object> tetherSource;
  bool controlledManually = false;
  engine::Ref<engine::Object> tetherSocket;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::RoutineHandle tetherRoutine;

  bool ControlledManually() const { return controlledManually; }
  void SetControlledManually(bool manual) { controlledManually = manual; }
  engine::Object* TetherSocket() const { return tetherSocket.Get(); }
  // A socket attaches the tether to it; none detaches it.
  void SetTetherSocket(engine::Object* socket);

  void Awake() override;
  // Announces the tether's end, so the manager's list never keeps one.
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine DrawTether();
  bool IsPlayerInArea(const engine::Collider& other) const;
};

}  // namespace vorn
