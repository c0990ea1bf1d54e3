#include "ui/OxygenWarningUI.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

namespace vorn {

void OxygenWarningUI::Start() {
  startingPosition = GetTransform().Position();
  targetPosition = startingPosition + engine::math::kUp * fadeDistance;
  timePassed = 0;
}

void OxygenWarningUI::Update() {
  // A lifetime of 0 or less puts it at the top at once (and removes it).
  const float progress = fadeTime > 0 ? engine::math::Clamp01(timePassed / fadeTime) : 1.0f;
  GetTransform().SetPosition(engine::math::Lerp(startingPosition, targetPosition, progress));
  if (timePassed >= fadeTime) GetRuntime().Destroy(GetObject());
  timePassed += GetRuntime().GetTime().deltaTime;
}

void OxygenWarningUI::SetPercentOxygenLeft(int percent) {
  if (percentOxygenLeftText) percentOxygenLeftText->text = std::to_string(percent) + "%";
}

}  // namespace vorn
