#pragma once
// Whole-content rules of the economy, run by the content check: prices that
// cost nothing or less, printer stock that is not a block, and hand-in points
// the character can never pay at.

#include "engine/content/ContentCheck.h"

namespace vorn {

void CheckEconomyContent(engine::CheckedContent& content);

}  // namespace vorn
