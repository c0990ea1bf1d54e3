#pragma once
// Every tuning value of the game, in one authored asset. Code reaches it only
// through AssetAccessor::Instance()->GameSettings(). The game writes to it at
// run time only through the camera type (flipped by the camera toggle).
//
// OnValidate keeps the experience table and the oxygen warnings consistent;
// it runs whenever the asset is loaded or edited.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Resources.h"

namespace vorn {

// Level generation's own asset; the settings only hold the levels in order.
class LevelData;

class GameSettings : public engine::Asset {
 public:
  static constexpr std::string_view kTypeName = "GameSettings";
  std::string_view AssetTypeName() const override { return kTypeName; }

  struct LevelGenerationData {
    std::shared_ptr<vorn::LevelData> levelData;
    std::shared_ptr<engine::Material> waterMaterial;

    const std::shared_ptr<vorn::LevelData>& LevelData() const { return levelData; }
    const std::shared_ptr<engine::Material>& WaterMaterial() const { return waterMaterial; }
  };

  struct LevelCollection {
    std::vector<LevelGenerationData> fixedLevels;
    std::vector<LevelGenerationData> randomLevels;

    const std::vector<LevelGenerationData>& FixedLevels() const { return fixedLevels; }
    const std::vector<LevelGenerationData>& RandomLevels() const { return randomLevels; }
    // The length of one level cycle.
    int CycleLength() const { return static_cast<int>(fixedLevels.size() + randomLevels.size()); }
  };

  enum class CameraType : int32_t { TopDown = 0, ThirdPerson = 1 };

  struct PlayerXPLevelDatum {
    int level = 0;
    int requiredXP = 0;

    int Level() const { return level; }
    void SetLevel(int v) { level = v; }
    int RequiredXP() const { return requiredXP; }
    void SetRequiredXP(int v) { requiredXP = v; }
  };

  struct OxygenWarningDatum {
    int percentLeft = 0;
    // The picture shown in the warning: a sprite path under content/.
    std::string oxygenWarningSprite;

    int PercentLeft() const { return percentLeft; }
    void SetPercentLeft(int v) { percentLeft = v; }
    const std::string& OxygenWarningSprite() const { return oxygenWarningSprite; }
  };

  // In the order of the hand-in resource types: money, wood, rock.
  struct WorldItemTemplateCollection {
    engine::Ref<engine::Object> money;
    engine::Ref<engine::Object> wood;
    engine::Ref<engine::Object> rock;

    const engine::Ref<engine::Object>& Money() const { return money; }
    const engine::Ref<engine::Object>& Wood() const { return wood; }
    const engine::Ref<engine::Object>& Rock() const { return rock; }
  };

  // --- fields, in authored order ---------------------------------------------
  float playerMaxRunSpeed = 0;
  float characterTurnSensitivity = 0;
  float characterTurnAnalogSensitivity = 0;
  float chunkExplodeTime = 0;
  float chunkDissolveTime = 0;
  float chunkPickupHorizontalRange = 0;
  float maxHandInTime = 0;
  float blockMonetizeTime = 0;
  float blockMonetizeMinInterval = 0;
  float blockMonetizeMaxInterval = 0;
  float blockMonetizeIntervalIncreasePerBlock = 0;
  float blockMonetizeIntervalLerpBackSpeed = 0;
  int woodValue = 0;
  int rockValue = 0;
  int startingNumberOfBlocksInBackpack = 0;
  CameraType cameraType = CameraType::TopDown;
  int costPerBackpackUpgrade = 0;
  float pickupRadius = 0;
  int playerXPPerResourceChunk = 0;
  int playerXPPerBuilding = 0;
  int playerXPPerLandUnlock = 0;
  std::vector<PlayerXPLevelDatum> playerXPLevelData;
  float oxygenLossPerSecond = 0;
  float oxygenGainPerSecond = 0;
  std::vector<OxygenWarningDatum> oxygenWarningData;
  WorldItemTemplateCollection worldItemTemplates;
  LevelCollection levels;
  int targetFramerate = 0;
  float minimumLoadingScreenTime = 0;
  float gameWonScreenPopUpDelay = 0;
  float backpackFullUIShowTime = 0;
  engine::Curve printerHeadPositionCurve;
  engine::Curve landChunkYPositionCurve;
  engine::Curve landChunkScaleCurve;
  engine::Curve resourceYPositionCurve;
  engine::Curve resourceScaleCurve;
  float pickupTurnSpeed = 0;
  engine::Ref<engine::Object> oxygenWarningUI;
  std::string onDrown;
  std::string onSuffocate;
  bool levelOverrideEnabled = false;
  int levelOverride = 0;
  bool wipeSaveDataOnStart = false;
  bool FPSCounterEnabled = false;

  // --- properties --------------------------------------------------------------
  float PlayerMaxRunSpeed() const { return playerMaxRunSpeed; }
  void SetPlayerMaxRunSpeed(float v) { playerMaxRunSpeed = v; }
  float CharacterTurnSensitivity() const { return characterTurnSensitivity; }
  void SetCharacterTurnSensitivity(float v) { characterTurnSensitivity = v; }
  float CharacterTurnAnalogSensitivity() const { return characterTurnAnalogSensitivity; }
  void SetCharacterTurnAnalogSensitivity(float v) { characterTurnAnalogSensitivity = v; }
  float ChunkExplodeTime() const { return chunkExplodeTime; }
  void SetChunkExplodeTime(float v) { chunkExplodeTime = v; }
  float ChunkDissolveTime() const { return chunkDissolveTime; }
  void SetChunkDissolveTime(float v) { chunkDissolveTime = v; }
  // The range authored in degrees-like units of 90.
  float ChunkPickupHorizontalRangeNormalized() const { return chunkPickupHorizontalRange / 90.0f; }
  float MaxHandInTime() const { return maxHandInTime; }
  float BlockMonetizeTime() const { return blockMonetizeTime; }
  void SetBlockMonetizeTime(float v) { blockMonetizeTime = v; }
  float BlockMonetizeMinInterval() const { return blockMonetizeMinInterval; }
  void SetBlockMonetizeMinInterval(float v) { blockMonetizeMinInterval = v; }
  float BlockMonetizeMaxInterval() const { return blockMonetizeMaxInterval; }
  void SetBlockMonetizeMaxInterval(float v) { blockMonetizeMaxInterval = v; }
  float BlockMonetizeIntervalIncreasePerBlock() const {
    return blockMonetizeIntervalIncreasePerBlock;
  }
  void SetBlockMonetizeIntervalIncreasePerBlock(float v) {
    blockMonetizeIntervalIncreasePerBlock = v;
  }
  float BlockMonetizeIntervalLerpBackSpeed() const { return blockMonetizeIntervalLerpBackSpeed; }
  void SetBlockMonetizeIntervalLerpBackSpeed(float v) { blockMonetizeIntervalLerpBackSpeed = v; }
  int WoodValue() const { return woodValue; }
  void SetWoodValue(int v) { woodValue = v; }
  int RockValue() const { return rockValue; }
  void SetRockValue(int v) { rockValue = v; }
  int StartingNumberOfBlocksInBackpack() const { return startingNumberOfBlocksInBackpack; }
  void SetStartingNumberOfBlocksInBackpack(int v) { startingNumberOfBlocksInBackpack = v; }
  CameraType CameraType1() const { return cameraType; }
  void SetCameraType1(CameraType v) { cameraType = v; }
  int CostPerBackpackUpgrade() const { return costPerBackpackUpgrade; }
  void SetCostPerBackpackUpgrade(int v) { costPerBackpackUpgrade = v; }
  float PickupRadius() const { return pickupRadius; }
  void SetPickupRadius(float v) { pickupRadius = v; }
  int PlayerXPPerResourceChunk() const { return playerXPPerResourceChunk; }
  void SetPlayerXPPerResourceChunk(int v) { playerXPPerResourceChunk = v; }
  int PlayerXPPerBuilding() const { return playerXPPerBuilding; }
  void SetPlayerXPPerBuilding(int v) { playerXPPerBuilding = v; }
  int PlayerXPPerLandUnlock() const { return playerXPPerLandUnlock; }
  void SetPlayerXPPerLandUnlock(int v) { playerXPPerLandUnlock = v; }
  float OxygenLossPerSecond() const { return oxygenLossPerSecond; }
  void SetOxygenLossPerSecond(float v) { oxygenLossPerSecond = v; }
  float OxygenGainPerSecond() const { return oxygenGainPerSecond; }
  void SetOxygenGainPerSecond(float v) { oxygenGainPerSecond = v; }
  const std::vector<OxygenWarningDatum>& OxygenWarningData() const { return oxygenWarningData; }
  void SetOxygenWarningData(std::vector<OxygenWarningDatum> v) { oxygenWarningData = std::move(v); }
  const WorldItemTemplateCollection& WorldItemTemplates() const { return worldItemTemplates; }
  const LevelCollection& Levels() const { return levels; }
  int TargetFramerate() const { return targetFramerate; }
  float MinimumLoadingScreenTime() const { return minimumLoadingScreenTime; }
  float GameWonScreenPopUpDelay() const { return gameWonScreenPopUpDelay; }
  void SetGameWonScreenPopUpDelay(float v) { gameWonScreenPopUpDelay = v; }
  float BackpackFullUIShowTime() const { return backpackFullUIShowTime; }
  void SetBackpackFullUIShowTime(float v) { backpackFullUIShowTime = v; }
  const engine::Curve& PrinterHeadPositionCurve() const { return printerHeadPositionCurve; }
  const engine::Curve& LandChunkYPositionCurve() const { return landChunkYPositionCurve; }
  const engine::Curve& LandChunkScaleCurve() const { return landChunkScaleCurve; }
  const engine::Curve& ResourceYPositionCurve() const { return resourceYPositionCurve; }
  void SetResourceYPositionCurve(engine::Curve v) { resourceYPositionCurve = std::move(v); }
  const engine::Curve& ResourceScaleCurve() const { return resourceScaleCurve; }
  void SetResourceScaleCurve(engine::Curve v) { resourceScaleCurve = std::move(v); }
  float PickupTurnSpeed() const { return pickupTurnSpeed; }
  void SetPickupTurnSpeed(float v) { pickupTurnSpeed = v; }
  const engine::Ref<engine::Object>& OxygenWarningUI() const { return oxygenWarningUI; }
  void SetOxygenWarningUI(engine::Ref<engine::Object> v) { oxygenWarningUI = std::move(v); }
  const std::string& OnDrown() const { return onDrown; }
  const std::string& OnSuffocate() const { return onSuffocate; }
  bool LevelOverrideEnabled() const { return levelOverrideEnabled; }
  int LevelOverride() const { return levelOverride; }
  bool WipeSaveDataOnStart() const { return wipeSaveDataOnStart; }
  bool GetFPSCounterEnabled() const { return FPSCounterEnabled; }

  // --- experience table ----------------------------------------------------------
  // The player level reached with `xp` in total (0 below the first threshold).
  int GetPlayerLevelForXP(int xp) const;
  // The first row of `level`, or none.
  std::optional<PlayerXPLevelDatum> GetPlayerXPLevelDatum(int level) const;
  // The fraction of the way from the current level to the next; 0 at the last
  // level and below the first threshold.
  float GetProgressToNextLevel(int xp) const;

  void OnValidate() override;
};

}  // namespace vorn
