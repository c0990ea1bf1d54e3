/*
 * Raises the first-frame flag and tells the camera brains when a virtual camera comes on, and
 * clamps its lens.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/scene/Runtime.h"

namespace engine {

void VirtualCamera::OnEnable() {
  justEnabled_ = true;
  GetRuntime().ForEachOfType<CameraBrain>(
      [this](CameraBrain& brain) { brain.NoteActivation(*this); });
}

void VirtualCamera::OnValidate() {
  lens.fieldOfView = math::Clamp(lens.fieldOfView, 1.0f, 179.0f);
  lens.nearClipPlane = std::max(lens.nearClipPlane, 0.01f);
  // Must follow the near plane's fix: near 0 and far 0 become 0.01 and 0.02.
  lens.farClipPlane = std::max(lens.farClipPlane, lens.nearClipPlane + 0.01f);
}

}  // namespace engine
