/*
 * Narrows a sibling camera's field of view in a routine and puts the stored value back on
 * disabling. Each step is computed from that stored value, not from the current one, so steps do
 * not compound.
 */
#include "ui/CameraPushIn.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void CameraPushIn::OnEnable() {
  engine::VirtualCamera* camera = GetObject().GetComponent<engine::VirtualCamera>();
  if (!camera) {
    engine::Log::Error("CameraPushIn on '" + GetObject().Name() + "' finds no VirtualCamera");
    return;
  }
  camera_ = camera;
  authoredFieldOfView_ = camera->lens.fieldOfView;
  StartRoutine(PushIn());
}

void CameraPushIn::OnDisable() {
  // Stopped before the restore, so that the routine cannot narrow the view again afterwards.
  StopAllRoutines();
  if (engine::VirtualCamera* camera = camera_.Get())
    camera->lens.fieldOfView = authoredFieldOfView_;
  camera_.Reset();
}

void CameraPushIn::OnValidate() {
  zoom = std::clamp(zoom, 0.2f, 1.0f);
  time = std::max(time, 0.0f);
}

engine::Routine CameraPushIn::PushIn() {
  float elapsed = 0;
  while (elapsed < time) {
    elapsed += GetRuntime().GetTime().deltaTime;
    const float t = engine::math::Clamp01(elapsed / time);
    // Quadratic ease-out: at half the time t = 0.5 gives 0.75, so 50 degrees with a zoom of 0.8
    // stands at 42.5.
    const float eased = 1 - (1 - t) * (1 - t);
    engine::VirtualCamera* live = camera_.Get();
    if (!live) co_return;
    live->lens.fieldOfView = authoredFieldOfView_ * engine::math::Lerp(1.0f, zoom, eased);
    co_await engine::WaitFrame{};
  }
  // With a `time` of 0 the loop never runs and this alone sets the final view.
  if (engine::VirtualCamera* live = camera_.Get())
    live->lens.fieldOfView = authoredFieldOfView_ * zoom;
}

}  // namespace vorn
