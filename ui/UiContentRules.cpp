#include "ui/UiContentRules.h"

#include "ui/WorldUIScaler.h"

namespace vorn {

void CheckUiContent(engine::CheckedContent& content) {
  // Two equal scales make a sign that never reacts to the player.
  content.ForEach<WorldUIScaler>([&](WorldUIScaler& scaler) {
    if (scaler.scaleWithPlayer != scaler.scaleWithoutPlayer) return;
    content.Error(content.Where(scaler, "scaleWithPlayer"),
                  "scaleWithPlayer equals scaleWithoutPlayer: the element never changes size");
  });
}

}  // namespace vorn
