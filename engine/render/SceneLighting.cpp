/*
 * Swaps a component's lighting values into the shared RenderSettings and back: OnEnable saves the
 * module's values before overwriting them, and OnDisable restores them only if that swap took
 * place.
 */
#include "engine/render/SceneLighting.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {

// A template because the values move between three types related only by field names:
// RenderSettings, SceneLighting and Replaced.
template <class To, class From>
void CopyLighting(To& to, const From& from) {
  to.ambientColor = from.ambientColor;
  to.fog = from.fog;
  to.fogColor = from.fogColor;
  to.fogStartDistance = from.fogStartDistance;
  to.fogEndDistance = from.fogEndDistance;
}

}  // namespace

void SceneLighting::OnEnable() {
  RenderSettings* settings = GetRuntime().GetModule<RenderSettings>();
  if (!settings) return;
  CopyLighting(replaced_, *settings);
  CopyLighting(*settings, *this);
  applied_ = true;
}

void SceneLighting::OnDisable() {
  // With no swap made, replaced_ holds nothing saved, and copying it back would overwrite settings
  // this component never changed.
  if (!applied_) return;
  applied_ = false;
  RenderSettings* settings = GetRuntime().GetModule<RenderSettings>();
  if (settings) CopyLighting(*settings, replaced_);
}

void SceneLighting::OnValidate() {
  if (fogStartDistance < 0) {
    Log::Error("SceneLighting: fogStartDistance " + std::to_string(fogStartDistance) +
               " is below 0; using 0");
    fogStartDistance = 0;
  }
  // Runs after the clamp above, so -5 and -1 end as 0 and 1.
  if (fogEndDistance <= fogStartDistance) {
    Log::Error("SceneLighting: fogEndDistance " + std::to_string(fogEndDistance) +
               " must be past fogStartDistance " + std::to_string(fogStartDistance) +
               "; using start + 1");
    fogEndDistance = fogStartDistance + 1;
  }
}

}  // namespace engine
