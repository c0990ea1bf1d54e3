#pragma once
// The game's moments felt in the hand: content calls these from authored
// listeners on the events that already mark them, e.g.
//   {"target": "Game/Haptics", "component": "HapticFeedback", "method": "Light"}
// Without a Haptics module it does nothing. It never touches the game's
// state or its random sequence, so a listener added here changes no outcome.

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class TypeRegistry;

class HapticFeedback : public Component {
  ENGINE_COMPONENT(HapticFeedback)
 public:
  // Buzz, gap, buzz, ... in milliseconds, for PlayPattern (a win).
  std::vector<int> pattern{40, 60, 40, 60, 120};

  void OnValidate() override;

  void Light();
  void Medium();
  void Strong();
  void PlayPattern();
};

void RegisterHapticTypes(TypeRegistry& registry);

}  // namespace engine
