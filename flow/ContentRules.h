#pragma once
// The game's content check: every file loaded and validated, then the
// whole-content rules of each subsystem, and the rules that need levels built:
// the land ids of the plots of the first two cycles of levels, generated
// headless as the game would, and the game scene's tether socket.
//
// `vorn --check-content` (on the shipped content or on `--content DIR`) and
// the tests run this one function.

#include <string>
#include <vector>

#include "engine/content/ContentCheck.h"

namespace vorn {

// Every rule the game adds to the engine's check.
std::vector<engine::ContentRule> GameContentRules();

// Plots of one level that share a land id are errors (paying one unlocks the
// other); plots of different levels of one cycle that share one are warnings
// (an unlock there carries over to the later level).
void CheckLandIds(engine::CheckedContent& content);
void CheckTetherSocket(engine::CheckedContent& content);
void CheckSettingsLinks(engine::CheckedContent& content);

// The whole check of the content under `root`; returns the problem count.
int CheckGameContent(const std::string& root);

}  // namespace vorn
