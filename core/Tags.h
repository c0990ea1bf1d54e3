#pragma once
// The object tags the game's code looks for. The authored content writes the
// same strings: the character's scene object carries kPlayerTag, and the
// volumes, enemies, projectiles and tethers recognise the character by it.

namespace vorn {

inline constexpr const char* kPlayerTag = "Player";

}  // namespace vorn
