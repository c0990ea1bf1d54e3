/*
 * Turns an experience total into a level and a progress fraction, and repairs the authored tables
 * those lookups rest on. The lookups scan the rows in order and rely on OnValidate having numbered
 * the levels from 1 with strictly rising thresholds. Progress builds on the level lookup, then
 * reads the two rows around the total.
 */
#include "core/GameSettings.h"

#include "engine/log/Log.h"

namespace vorn {

int GameSettings::GetPlayerLevelForXP(int xp) const {
  for (const PlayerXPLevelDatum& row : playerXPLevelData) {
    // The first threshold above xp ends the scan: with rows at 0, 100 and 250, xp 100 passes the
    // first two and stops at 250, giving level 2.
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
  if (static_cast<int>(playerXPLevelData.size()) < level + 1) return 0;
  std::optional<PlayerXPLevelDatum> from = GetPlayerXPLevelDatum(level);
  std::optional<PlayerXPLevelDatum> to = GetPlayerXPLevelDatum(level + 1);
  // Below the first threshold there is no row of the current level.
  if (!from || !to) return 0;
  float span = static_cast<float>(to->requiredXP - from->requiredXP);
  if (span <= 0) return 0;
  return static_cast<float>(xp - from->requiredXP) / span;
}

void GameSettings::OnValidate() {
  if (playerXPLevelData.empty()) playerXPLevelData.push_back({0, 0});
  playerXPLevelData[0].level = 1;
  playerXPLevelData[0].requiredXP = 0;
  for (size_t k = 1; k < playerXPLevelData.size(); ++k) {
    PlayerXPLevelDatum& row = playerXPLevelData[k];
    const PlayerXPLevelDatum& previous = playerXPLevelData[k - 1];
    row.level = static_cast<int>(k) + 1;
    // Compares with the already repaired row before it, so a correction carries down the table: 0,
    // 0, 50, 40 becomes 0, 1, 50, 51.
    if (previous.requiredXP >= row.requiredXP) row.requiredXP = previous.requiredXP + 1;
  }
  for (size_t k = 1; k < oxygenWarningData.size(); ++k) {
    int previous = oxygenWarningData[k - 1].percentLeft;
    if (oxygenWarningData[k].percentLeft >= previous)
      oxygenWarningData[k].percentLeft = previous - 1;
  }
  if (levels.CycleLength() == 0) {
    engine::Log::Error("GameSettings '" + Path() +
                       "': the level list is empty (no fixed and no random levels)");
  }
}

}  // namespace vorn
