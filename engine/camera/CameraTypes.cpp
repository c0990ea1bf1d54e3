/*
 * Describes the camera module's enum, records and components to a type registry, so that content
 * files can set their fields by key.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Reflection.h"

namespace engine {

void RegisterCameraTypes(TypeRegistry& reg) {
  using Style = CameraBlend::Style;
  // These strings are the values that content files spell, as in "style": "Linear", so renaming
  // one breaks files already written with it.
  reg.Enum<Style>("CameraBlendStyle", {{"Cut", Style::Cut},
                                       {"Linear", Style::Linear},
                                       {"EaseInOut", Style::EaseInOut},
                                       {"EaseIn", Style::EaseIn},
                                       {"EaseOut", Style::EaseOut}});
  // A key left out of a file keeps the member's default: {"style": "Cut"} still has the default
  // time.
  reg.Record<CameraBlend>("CameraBlend")
      .Field("style", &CameraBlend::style)
      .Field("time", &CameraBlend::time);
  reg.Record<CameraBlendRule>("CameraBlendRule")
      .Field("fromCamera", &CameraBlendRule::fromCamera)
      .Field("toCamera", &CameraBlendRule::toCamera)
      .Field("blend", &CameraBlendRule::blend);

  reg.Component<VirtualCamera>()
      .Field("priority", &VirtualCamera::priority)
      .Field("lens", &VirtualCamera::lens);
  // The component's fields build on the enum and records entered above.
  reg.Component<CameraBrain>()
      .Field("defaultBlend", &CameraBrain::defaultBlend)
      .Field("customBlends", &CameraBrain::customBlends)
      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale)
      .Field("onCameraActivated", &CameraBrain::onCameraActivated);
}

}  // namespace engine
