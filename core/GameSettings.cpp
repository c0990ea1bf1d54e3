/*
 * Repairs and reports authored settings, and answers questions about player levels from the XP
 * table. OnValidate renumbers the table and makes its thresholds rise strictly, which the lookups
 * rely on. Values out of range are logged and replaced or switched off, while an empty level list
 * is only logged.
 */
#include "core/GameSettings.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/log/Log.h"

namespace vorn {

namespace {

// Longer than anyone waits for a loading screen: beyond it the screen
// never ends as far as a player can tell.
constexpr float kMaxLoadingScreenTime = 60.0f;

// Gives the short form, "60" rather than "60.000000", and also prints NaN and infinity, which the
// reports may have to show.
std::string Number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
  return buffer;
}

}  // namespace

void GameSettings::Report(std::string_view field, const std::string& what) const {
  engine::Log::Error(File() + ": /fields/" + std::string(field) + ": " + what);
}

void GameSettings::ValidateLimits() {
  // NaN passes both range comparisons, so it needs the finite check; 0 and 60 themselves are
  // accepted.
  if (!std::isfinite(minimumLoadingScreenTime) || minimumLoadingScreenTime < 0 ||
      minimumLoadingScreenTime > kMaxLoadingScreenTime) {
    // Reported before the assignment, so that the message still shows the rejected value.
    Report("minimumLoadingScreenTime", Number(minimumLoadingScreenTime) + " s is outside 0.." +
                                           Number(kMaxLoadingScreenTime) + " s; using 0");
    minimumLoadingScreenTime = 0;
  }
  if (!std::isfinite(playerMaxRunSpeed) || playerMaxRunSpeed < 0) {
    Report("playerMaxRunSpeed", Number(playerMaxRunSpeed) + " is not a speed; using 0");
    playerMaxRunSpeed = 0;
  }
  if (startingNumberOfBlocksInBackpack < 0) {
    Report("startingNumberOfBlocksInBackpack",
           std::to_string(startingNumberOfBlocksInBackpack) + " blocks is below 0; using 0");
    startingNumberOfBlocksInBackpack = 0;
  }
  // Levels count from 1; an override below would play a level that is none.
  if (levelOverrideEnabled && levelOverride < 1) {
    Report("levelOverride",
           "level " + std::to_string(levelOverride) + " is below level 1; the override is off");
    levelOverrideEnabled = false;
  }
}

// The first row that costs more than `xp` is the level after the current one. With thresholds 0,
// 10 and 30, 10 XP stops at level 3 and gives 2, 30 XP runs off the end and gives 3, and negative
// XP gives 0.
int GameSettings::GetPlayerLevelForXP(int xp) const {
  for (const PlayerXPLevelDatum& row : playerXPLevelData) {
    if (row.requiredXP > xp) return row.level - 1;
  }
  // Validation keeps one row; an unvalidated empty table is level 0.
  return playerXPLevelData.empty() ? 0 : playerXPLevelData.back().level;
}

std::optional<GameSettings::PlayerXPLevelDatum> GameSettings::GetPlayerXPLevelDatum(
    int level) const {
  for (const PlayerXPLevelDatum& row : playerXPLevelData) {
    if (row.level == level) return row;
  }
  return std::nullopt;
}

float GameSettings::GetProgressToNextLevel(int xp) const {
  int level = GetPlayerLevelForXP(xp);
  // At the top level there is no next row, so progress reads 0, not 1.
  if (static_cast<int>(playerXPLevelData.size()) < level + 1) return 0;
  std::optional<PlayerXPLevelDatum> from = GetPlayerXPLevelDatum(level);
  std::optional<PlayerXPLevelDatum> to = GetPlayerXPLevelDatum(level + 1);
  // Below the first threshold there is no row of the current level.
  if (!from || !to) return 0;
  float span = static_cast<float>(to->requiredXP - from->requiredXP);
  if (span <= 0) return 0;
  // With thresholds 0, 10 and 30, 15 XP is level 2 and gives 5 / 20 = 0.25.
  return static_cast<float>(xp - from->requiredXP) / span;
}

void GameSettings::OnValidate() {
  // Only a placeholder: the next two lines turn the first row, new or authored, into level 1 at 0
  // XP.
  if (playerXPLevelData.empty()) playerXPLevelData.push_back({0, 0});
  playerXPLevelData[0].level = 1;
  playerXPLevelData[0].requiredXP = 0;
  for (size_t k = 1; k < playerXPLevelData.size(); ++k) {
    PlayerXPLevelDatum& row = playerXPLevelData[k];
    const PlayerXPLevelDatum& previous = playerXPLevelData[k - 1];
    row.level = static_cast<int>(k) + 1;
    // Compares with the row already corrected, so one fix carries on down the table: 5, 0, 0, 8
    // becomes 0, 1, 2, 8.
    if (previous.requiredXP >= row.requiredXP) row.requiredXP = previous.requiredXP + 1;
  }
  // Warnings must fall strictly, and the first one stays as authored: 50, 50, 60 becomes 50, 49,
  // 48.
  for (size_t k = 1; k < oxygenWarningData.size(); ++k) {
    int previous = oxygenWarningData[k - 1].percentLeft;
    if (oxygenWarningData[k].percentLeft >= previous)
      oxygenWarningData[k].percentLeft = previous - 1;
  }
  ValidateLimits();
  if (levels.CycleLength() == 0) {
    engine::Log::Error("GameSettings '" + Path() +
                       "': the level list is empty (no fixed and no random levels)");
  }
}

}  // namespace vorn
