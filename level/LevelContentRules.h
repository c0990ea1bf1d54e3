#pragma once
// Whole-content rules of level generation, run by the content check: where a
// level's start segment may sit.

#include "engine/content/ContentCheck.h"

namespace vorn {

void CheckLevelContent(engine::CheckedContent& content);

}  // namespace vorn
