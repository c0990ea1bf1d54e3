#pragma once
// The character as level generation sees it: switched off while the level is
// built (the loading end switches it on again). The character sits above the
// generator, since it starts on the start segment the generator places, so it
// derives from this base and the generator never names it. The economy's view
// (economy/EconomyCharacter) derives from this one in turn: the economy sits
// above level generation, this folder below it.

#include "core/SceneSingleton.h"

namespace vorn {

class LevelCharacter : public SceneSingleton<LevelCharacter> {};

}  // namespace vorn
