/*
 * Moves a block from the pose captured in Start towards the point its subclass reports each frame,
 * then calls the subclass's Land and destroys the object. Update tests the elapsed time before
 * advancing it, so the final flight pose stays up for one frame.
 */
#include "economy/FlyingBlock.h"

#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {

void FlyingBlock::Start() {
  engine::Transform& t = GetTransform();
  startingPosition = t.Position();
  startingScale = t.LocalScale();
}

void FlyingBlock::Update() {
  const GameSettings* settings = AssetAccessor::Settings();
  const float total = settings ? settings->BlockMonetizeTime() : 0;
  engine::Transform& tr = GetTransform();
  // Without settings total is 0 and this branch is taken, which keeps the division and the
  // settings dereferences below out of reach.
  if (timePassed >= total) {
    Land();
    SetEnabled(false);
    tr.SetPosition(startingPosition);
    tr.SetLocalScale(startingScale);
    // The copy is never reused: remove it rather than keep it hidden all level.
    GetObject().SetActive(false);
    GetRuntime().Destroy(GetObject());
    return;
  }
  timePassed += GetRuntime().GetTime().deltaTime;
  const float t = timePassed / total;
  engine::Vec3 position =
      startingPosition + engine::math::Clamp01(t) * (TargetPosition() - startingPosition);
  position.y += settings->ResourceYPositionCurve().Evaluate(t);
  tr.SetPosition(position);
  tr.SetLocalScale(engine::Vec3(1) * settings->ResourceScaleCurve().Evaluate(t));
}

}  // namespace vorn
