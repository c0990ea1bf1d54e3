#pragma once
// Whole-content rules of the world-space UI, run by the content check.

#include "engine/content/ContentCheck.h"

namespace vorn {

void CheckUiContent(engine::CheckedContent& content);

}  // namespace vorn
