#pragma once
// Every tuning value of the game, in one authored asset. Code reaches it only
// through AssetAccessor::Instance()->GameSettings(). The game writes to it at
// run time only through the camera type (flipped by the camera toggle).
//
// OnValidate keeps the experience table and the oxygen warnings consistent
// and turns values the game cannot use (a negative speed, an endless loading
// screen, a level override below 1) into safe ones with an error line; it
// runs whenever the asset is loaded or edited.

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
    // The length of one level cycle.
    int CycleLength() const { return static_cast<int>(fixedLevels.size() + randomLevels.size()); }
  };

  enum class CameraType : int32_t { TopDown = 0, ThirdPerson = 1 };

  struct PlayerXPLevelDatum {
    int level = 0;
    int requiredXP = 0;

    int RequiredXP() const { return requiredXP; }
  };

  struct OxygenWarningDatum {
    int percentLeft = 0;
    // The picture shown in the warning: a sprite path under content/.
    std::string oxygenWarningSprite;

    int PercentLeft() const { return percentLeft; }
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
  // Settings are plain fields. Only the properties callers use are spelled
  // out; add one when a caller needs it.
  // The range authored in degrees-like units of 90.
  float ChunkPickupHorizontalRangeNormalized() const { return chunkPickupHorizontalRange / 90.0f; }
  float MaxHandInTime() const { return maxHandInTime; }
  float BlockMonetizeTime() const { return blockMonetizeTime; }
  int WoodValue() const { return woodValue; }
  int RockValue() const { return rockValue; }
  int StartingNumberOfBlocksInBackpack() const { return startingNumberOfBlocksInBackpack; }
  CameraType CameraType1() const { return cameraType; }
  void SetCameraType1(CameraType v) { cameraType = v; }
  float PickupRadius() const { return pickupRadius; }
  int PlayerXPPerBuilding() const { return playerXPPerBuilding; }
  const WorldItemTemplateCollection& WorldItemTemplates() const { return worldItemTemplates; }
  const LevelCollection& Levels() const { return levels; }
  int TargetFramerate() const { return targetFramerate; }
  float MinimumLoadingScreenTime() const { return minimumLoadingScreenTime; }
  float GameWonScreenPopUpDelay() const { return gameWonScreenPopUpDelay; }
  const engine::Curve& PrinterHeadPositionCurve() const { return printerHeadPositionCurve; }
  const engine::Curve& LandChunkYPositionCurve() const { return landChunkYPositionCurve; }
  const engine::Curve& LandChunkScaleCurve() const { return landChunkScaleCurve; }
  const engine::Curve& ResourceYPositionCurve() const { return resourceYPositionCurve; }
  const engine::Curve& ResourceScaleCurve() const { return resourceScaleCurve; }
  const std::string& OnDrown() const { return onDrown; }
  const std::string& OnSuffocate() const { return onSuffocate; }
  bool LevelOverrideEnabled() const { return levelOverrideEnabled; }
  int LevelOverride() const { return levelOverride; }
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

 private:
  // An error line "<file>: /fields/<field>: <what>".
  void Report(std::string_view field, const std::string& what) const;
  // Values the game cannot use become safe ones, each with a line.
  void ValidateLimits();
};

}  // namespace vorn
