#pragma once
// Test support for trees and rocks: the character's test world with the
// shipped throw and flight times of a piece.

#include <memory>

#include "character/CharacterTestWorld.h"

namespace vorn::testing {

inline std::shared_ptr<GameSettings> DissolveSettings() {
  auto s = CharacterSettings();
  s->chunkExplodeTime = 0.25f;
  s->chunkDissolveTime = 0.45f;
  return s;
}

}  // namespace vorn::testing
