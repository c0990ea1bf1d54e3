#pragma once
// A tree or rock that the character pulls apart piece by piece. Declared with
// what the character's search and collection use; the dissolvable-objects
// issue completes it (pieces, cadence, regrowth).

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class Character;

class DissolvableObject : public engine::Component {
  ENGINE_COMPONENT(DissolvableObject)

 public:
  // The kind of a source and of a carried block.
  enum class ResourceTypeEnum : int32_t { Wood = 0, Rock = 1 };

  int NumberOfChunksLeft() const { return static_cast<int>(remainingChunks.size()); }
  bool IsGrowing() const { return isGrowing; }

  // Called in every physics step in which `character` collects from this
  // object; returns the amount a detached last piece carries (else 0).
  int RemoveChunkIfNeeded(Character& character);

  ResourceTypeEnum resourceType = ResourceTypeEnum::Wood;
  // Pieces not yet detached in the current cycle.
  std::vector<engine::Ref<engine::Object>> remainingChunks;
  // Waiting to reappear or scaling up: cannot be collected.
  bool isGrowing = false;
};

}  // namespace vorn
