#pragma once
// Whole-content rules of the character, run by the content check: the block
// stack on its back.

#include "engine/content/ContentCheck.h"

namespace vorn {

void CheckCharacterContent(engine::CheckedContent& content);

}  // namespace vorn
