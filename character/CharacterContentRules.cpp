#include "character/CharacterContentRules.h"

#include <string>

#include "character/Character.h"
#include "character/CharacterRenderer.h"
#include "economy/RockBlock.h"
#include "economy/WoodBlock.h"

namespace vorn {

namespace {

template <class T>
int SlotModels(const engine::Ref<engine::Object>& parent) {
  if (!parent) return 0;
  int n = 0;
  for (const auto& child : parent->Children())
    n += child->GetComponent<T>() != nullptr;
  return n;
}

}  // namespace

void CheckCharacterContent(engine::CheckedContent& content) {
  // Each slot shows wood or rock at one place: with fewer rock models, rock
  // stacked past the last one is carried but never shown.
  content.ForEach<CharacterRenderer>([&](CharacterRenderer& renderer) {
    const int wood = SlotModels<WoodBlock>(renderer.woodBlocksParent);
    const int rock = SlotModels<RockBlock>(renderer.rockBlocksParent);
    if (rock >= wood) return;
    content.Error(content.Where(renderer, "rockBlocksParent"),
                  std::to_string(rock) + " rock slot model(s) for " + std::to_string(wood) +
                      " wood one(s): each slot needs one of each");
  });
}

}  // namespace vorn
