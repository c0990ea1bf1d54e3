/*
 * Fills a type registry that ties the names used in authored content to C++ types, their fields
 * and their methods. BuildTypeRegistry makes the registry and passes it by reference through the
 * engine's registration functions, then through the ones here for events, settings, flow and dev
 * codes, then through those of the economy, world, character and game UI. The strings are the
 * contract with content: a C++ member can be renamed without touching them, while changing a
 * string breaks content that uses the old one. A member that is not listed cannot be reached
 * through the registry.
 */
#include "flow/GameTypes.h"

#include "character/Character.h"
#include "character/CharacterTypes.h"
#include "character/Player.h"
#include "character/PlayerCharacter.h"
#include "core/AnalyticsManager.h"
#include "core/AssetAccessor.h"
#include "core/CharacterDeathSettings.h"
#include "core/DevCode.h"
#include "core/DevCodeManager.h"
#include "core/EventWrapper.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "economy/BlockMonetizer.h"
#include "economy/DissolvableObject.h"
#include "economy/DissolveChunk.h"
#include "economy/EconomyTypes.h"
#include "economy/PrintableObject.h"
#include "economy/ResourceHandInPoint.h"
#include "engine/anim/AnimTypes.h"
#include "engine/app/haptics/HapticFeedback.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/CameraTypes.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "engine/ui/UiTypes.h"
#include "flow/ControlClock.h"
#include "flow/FPSCounter.h"
#include "flow/GameFlowStates.h"
#include "flow/GameLostState.h"
#include "flow/GameState.h"
#include "flow/GameStateWinTrigger.h"
#include "flow/GameWonState.h"
#include "flow/GuideArrow.h"
#include "flow/LevelManager.h"
#include "flow/LoadingScreenController.h"
#include "flow/MainMenuState.h"
#include "flow/PauseControl.h"
#include "flow/PauseState.h"
#include "flow/PreloadSceneManager.h"
#include "level/LevelData.h"
#include "level/LevelTypes.h"
#include "ui/UIManager.h"
#include "ui/UiGameTypes.h"
#include "world/InteractableTrigger.h"
#include "world/WorldTypes.h"

namespace vorn {

namespace {

// An event wrapper is authored as a record holding its inner event's
// listener list: {"innerEvent": [{"target": ..., "method": ...}]}.
template <class W>
void EventRecord(engine::TypeRegistry& reg, std::string name) {
  // W may be any wrapper with a member called innerEvent; another type fails to compile. The name
  // is taken by value and moved on, so callers can pass a literal.
  reg.Record<W>(std::move(name)).Field("innerEvent", &W::innerEvent);
}

// Each instantiation of EventWrapper is a C++ type of its own, so the record for EventWrapper<int>
// does nothing for EventWrapper<bool>. An event with a new argument type therefore needs its own
// line here.
void RegisterEvents(engine::TypeRegistry& reg) {
  EventRecord<EventWrapper<>>(reg, "EventWrapper");
  EventRecord<EventWrapper<int>>(reg, "EventWrapper<int>");
  EventRecord<EventWrapper<bool>>(reg, "EventWrapper<bool>");
  // The name uses a dot for a nested type where C++ has two colons:
  // ResourceHandInPoint::ResourceType becomes ResourceHandInPoint.ResourceType. The string is not
  // derived from the template argument, so the two have to be kept in step by hand.
  EventRecord<EventWrapper<ResourceHandInPoint::ResourceType>>(
      reg, "EventWrapper<ResourceHandInPoint.ResourceType>");
  EventRecord<EventWrapper<UIManager::ScreenType>>(reg, "EventWrapper<UIManager.ScreenType>");
  // Pointer arguments lose the asterisk, and engine types their namespace: engine::VirtualCamera*
  // is listed as VirtualCamera. The pointer types below follow the same pattern.
  EventRecord<EventWrapper<engine::VirtualCamera*>>(reg, "EventWrapper<VirtualCamera>");
  EventRecord<EventWrapper<ProjectileDamageTrigger*>>(reg, "EventWrapper<ProjectileDamageTrigger>");
  EventRecord<EventWrapper<TetherController*>>(reg, "EventWrapper<TetherController>");
  EventRecord<EventWrapper<DissolvableObject*>>(reg, "EventWrapper<DissolvableObject>");
  EventRecord<EventWrapper<DissolveChunk*>>(reg, "EventWrapper<DissolveChunk>");
  EventRecord<EventWrapper<BlockMonetizer*>>(reg, "EventWrapper<BlockMonetizer>");
  EventRecord<EventWrapper<PrintableObject*>>(reg, "EventWrapper<PrintableObject>");
  EventRecord<EventWrapper<InteractableTrigger*>>(reg, "EventWrapper<InteractableTrigger>");

  // The events are fields so that content can attach listeners to them, in the form shown at
  // EventRecord. An event left out of this list would still work from code but could not be given
  // listeners in content.
  reg.Component<GameEvents>()
      .Field("onLevelAwake", &GameEvents::onLevelAwake)
      .Field("onLevelGenerationComplete", &GameEvents::onLevelGenerationComplete)
      .Field("onMainMenuFirstTouchReceived", &GameEvents::onMainMenuFirstTouchReceived)
      .Field("onGameLost", &GameEvents::onGameLost)
      .Field("onGameWonStateEntered", &GameEvents::onGameWonStateEntered)
      .Field("onGamePaused", &GameEvents::onGamePaused)
      .Field("onGameResumed", &GameEvents::onGameResumed)
      .Field("onUpgradeAreaEntered", &GameEvents::onUpgradeAreaEntered)
      .Field("onUpgradeAreaExited", &GameEvents::onUpgradeAreaExited)
      .Field("onGunUpgradeAreaEntered", &GameEvents::onGunUpgradeAreaEntered)
      .Field("onGunUpgradeAreaExited", &GameEvents::onGunUpgradeAreaExited)
      .Field("onLandUnlocked", &GameEvents::onLandUnlocked)
      .Field("onBuildingCompleted", &GameEvents::onBuildingCompleted)
      .Field("onPlayerXPUpdated", &GameEvents::onPlayerXPUpdated)
      .Field("onDissolveChunkCreated", &GameEvents::onDissolveChunkCreated)
      .Field("onDissolveChunkDestroyed", &GameEvents::onDissolveChunkDestroyed)
      .Field("onLandChunkCreated", &GameEvents::onLandChunkCreated)
      .Field("onLandChunkDestroyed", &GameEvents::onLandChunkDestroyed)
      .Field("onOxygenDamageDealt", &GameEvents::onOxygenDamageDealt)
      .Field("onTetherCreate", &GameEvents::onTetherCreate)
      .Field("onTetherAreaEnter", &GameEvents::onTetherAreaEnter)
      .Field("onTetherAreaExit", &GameEvents::onTetherAreaExit)
      .Field("onTetherDestroy", &GameEvents::onTetherDestroy);
}

// Registers the parts before the whole: the enum and the records come first, then GameSettings,
// whose fields are made of them. LevelCollection, for example, holds two lists of
// LevelGenerationData and is itself the type behind `levels`.
void RegisterSettings(engine::TypeRegistry& reg) {
  using S = GameSettings;
  reg.Enum<S::CameraType>("GameSettings.CameraType", {{"TopDown", S::CameraType::TopDown},
                                                      {"ThirdPerson", S::CameraType::ThirdPerson}});
  reg.Record<S::LevelGenerationData>("GameSettings.LevelGenerationData")
      .Field("levelData", &S::LevelGenerationData::levelData)
      .Field("waterMaterial", &S::LevelGenerationData::waterMaterial);
  reg.Record<S::LevelCollection>("GameSettings.LevelCollection")
      .Field("fixedLevels", &S::LevelCollection::fixedLevels)
      .Field("randomLevels", &S::LevelCollection::randomLevels);
  reg.Record<S::PlayerXPLevelDatum>("GameSettings.PlayerXPLevelDatum")
      .Field("level", &S::PlayerXPLevelDatum::level)
      .Field("requiredXP", &S::PlayerXPLevelDatum::requiredXP);
  reg.Record<S::OxygenWarningDatum>("GameSettings.OxygenWarningDatum")
      .Field("percentLeft", &S::OxygenWarningDatum::percentLeft)
      .Field("oxygenWarningSprite", &S::OxygenWarningDatum::oxygenWarningSprite);
  reg.Record<S::WorldItemTemplateCollection>("GameSettings.WorldItemTemplateCollection")
      .Field("money", &S::WorldItemTemplateCollection::money)
      .Field("wood", &S::WorldItemTemplateCollection::wood)
      .Field("rock", &S::WorldItemTemplateCollection::rock);
  // An asset is something others refer to, as AssetAccessor does through gameSettings, while the
  // records above are written inside it. Adding a setting takes a member in GameSettings and a
  // line here; without the line, content has no way to set it.
  reg.Asset<S>("GameSettings")
      .Field("playerMaxRunSpeed", &S::playerMaxRunSpeed)
      .Field("characterTurnSensitivity", &S::characterTurnSensitivity)
      .Field("characterTurnAnalogSensitivity", &S::characterTurnAnalogSensitivity)
      .Field("chunkExplodeTime", &S::chunkExplodeTime)
      .Field("chunkDissolveTime", &S::chunkDissolveTime)
      .Field("chunkPickupHorizontalRange", &S::chunkPickupHorizontalRange)
      .Field("maxHandInTime", &S::maxHandInTime)
      .Field("blockMonetizeTime", &S::blockMonetizeTime)
      .Field("blockMonetizeMinInterval", &S::blockMonetizeMinInterval)
      .Field("blockMonetizeMaxInterval", &S::blockMonetizeMaxInterval)
      .Field("blockMonetizeIntervalIncreasePerBlock", &S::blockMonetizeIntervalIncreasePerBlock)
      .Field("blockMonetizeIntervalLerpBackSpeed", &S::blockMonetizeIntervalLerpBackSpeed)
      .Field("woodValue", &S::woodValue)
      .Field("rockValue", &S::rockValue)
      .Field("startingNumberOfBlocksInBackpack", &S::startingNumberOfBlocksInBackpack)
      .Field("cameraType", &S::cameraType)
      .Field("costPerBackpackUpgrade", &S::costPerBackpackUpgrade)
      .Field("pickupRadius", &S::pickupRadius)
      .Field("playerXPPerResourceChunk", &S::playerXPPerResourceChunk)
      .Field("playerXPPerBuilding", &S::playerXPPerBuilding)
      .Field("playerXPPerLandUnlock", &S::playerXPPerLandUnlock)
      .Field("playerXPLevelData", &S::playerXPLevelData)
      .Field("oxygenLossPerSecond", &S::oxygenLossPerSecond)
      .Field("oxygenGainPerSecond", &S::oxygenGainPerSecond)
      .Field("oxygenWarningData", &S::oxygenWarningData)
      .Field("worldItemTemplates", &S::worldItemTemplates)
      .Field("levels", &S::levels)
      .Field("targetFramerate", &S::targetFramerate)
      .Field("minimumLoadingScreenTime", &S::minimumLoadingScreenTime)
      .Field("gameWonScreenPopUpDelay", &S::gameWonScreenPopUpDelay)
      .Field("backpackFullUIShowTime", &S::backpackFullUIShowTime)
      .Field("printerHeadPositionCurve", &S::printerHeadPositionCurve)
      .Field("landChunkYPositionCurve", &S::landChunkYPositionCurve)
      .Field("landChunkScaleCurve", &S::landChunkScaleCurve)
      .Field("resourceYPositionCurve", &S::resourceYPositionCurve)
      .Field("resourceScaleCurve", &S::resourceScaleCurve)
      .Field("pickupTurnSpeed", &S::pickupTurnSpeed)
      .Field("oxygenWarningUI", &S::oxygenWarningUI)
      .Field("onDrown", &S::onDrown)
      .Field("onSuffocate", &S::onSuffocate)
      .Field("levelOverrideEnabled", &S::levelOverrideEnabled)
      .Field("levelOverride", &S::levelOverride)
      .Field("wipeSaveDataOnStart", &S::wipeSaveDataOnStart)
      .Field("FPSCounterEnabled", &S::FPSCounterEnabled);
  reg.Asset<CharacterDeathSettings>("CharacterDeathSettings")
      .Field("ragdollOnLandDeath", &CharacterDeathSettings::ragdollOnLandDeath)
      .Field("ragdollOnWaterDeath", &CharacterDeathSettings::ragdollOnWaterDeath);
  reg.Component<AssetAccessor>().Field("gameSettings", &AssetAccessor::gameSettings);
}

// Components are given no name string, so the name has to come from the class itself. Several
// fields below are the references that BuildGameScene assigns by hand, such as the two of
// MainMenuState; an authored scene fills them through these entries instead.
void RegisterFlow(engine::TypeRegistry& reg) {
  // Listing a method lets an authored listener name it in its "method" entry.
  reg.Component<SaveDataManager>()
      .Method("SaveLandData", &SaveDataManager::SaveLandData)
      .Method("LoadLandData", &SaveDataManager::LoadLandData)
      .Method("WipeLevelData", &SaveDataManager::WipeLevelData)
      .Method("WipeSaveData", &SaveDataManager::WipeSaveData);
  // Registered without fields or methods: a scene can still hold the component, but has nothing to
  // set on it.
  reg.Component<PreloadSceneManager>();
  reg.Component<LevelManager>().Method("ReloadLevel", &LevelManager::ReloadLevel);
  reg.Component<MainMenuState>()
      .Field("cameraManager", &MainMenuState::cameraManager)
      .Field("uiManager", &MainMenuState::uiManager);
  // The scene has to set this: when it is empty, GameState logs an error in Awake, does not hear
  // of the character's death and stores no money, rock or wood.
  reg.Component<GameState>().Field("playerCharacter", &GameState::playerCharacter);
  // Enter takes the cause of death as a string, so a listener that calls it has to come with that
  // argument.
  reg.Component<GameLostState>()
      .Field("playerCharacter", &GameLostState::playerCharacter)
      .Field("deathNotification", &GameLostState::deathNotification)
      .Method("Enter", &GameLostState::Enter);
  reg.Component<GameWonState>();
  reg.Component<PauseState>();
  reg.Component<PauseControl>()
      .Method("Open", &PauseControl::Open)
      .Method("Resume", &PauseControl::Resume)
      .Method("Restart", &PauseControl::Restart);
  reg.Component<GameFlowStates>();
  reg.Component<GameStateWinTrigger>();
  reg.Component<LoadingScreenController>()
      .Field("levelNumberText", &LoadingScreenController::levelNumberText)
      .Field("levelNameText", &LoadingScreenController::levelNameText)
      .Method("Startup", &LoadingScreenController::Startup);
  reg.Component<FPSCounter>().Field("fpsText", &FPSCounter::fpsText);
  // Exposing the distances, the margin and the rates lets content tune the arrow without a
  // rebuild.
  reg.Component<GuideArrow>()
      .Field("arrow", &GuideArrow::arrow)
      .Field("aheadDistance", &GuideArrow::aheadDistance)
      .Field("fadeDistance", &GuideArrow::fadeDistance)
      .Field("hiddenDistance", &GuideArrow::hiddenDistance)
      .Field("heightAboveFeet", &GuideArrow::heightAboveFeet)
      .Field("screenMargin", &GuideArrow::screenMargin)
      .Field("tipLength", &GuideArrow::tipLength)
      .Field("refreshSeconds", &GuideArrow::refreshSeconds)
      .Field("followRate", &GuideArrow::followRate);
  // These two belong to the preload scene and not the game scene; BuildPreloadScene puts each on a
  // root of its own.
  reg.Component<AnalyticsManager>();
  reg.Component<ControlClock>();
}

// Goes from the inside out: the key enum, the DevCode asset made of keys, the record that pairs a
// code with its event, and the manager that holds the records. A dev code is thus data, and a new
// one can be added in content without new C++.
void RegisterDevCodes(engine::TypeRegistry& reg) {
  // A third key would need an entry in this table as well as an enumerator, or content could not
  // name it.
  reg.Enum<DevCode::CodeKeys>("DevCode.CodeKeys",
                              {{"Up", DevCode::CodeKeys::Up}, {"Down", DevCode::CodeKeys::Down}});
  reg.Asset<DevCode>("DevCode").Field("keys", &DevCode::keys);
  reg.Record<DevCodeManager::DevCodeData>("DevCodeManager.DevCodeData")
      .Field("devCode", &DevCodeManager::DevCodeData::devCode)
      .Field("onCodeRegistered", &DevCodeManager::DevCodeData::onCodeRegistered);
  reg.Component<DevCodeManager>()
      .Field("maxTimeInterval", &DevCodeManager::maxTimeInterval)
      .Field("devCodes", &DevCodeManager::devCodes);
}

// The classes of later subsystems that the level flow touches, with the
// members declared so far. Their own issues take these over.
void RegisterFlowNeighbours(engine::TypeRegistry& reg) {
  // The call sits here because GameSettings refers to LevelData. BuildTypeRegistry does not call
  // RegisterLevelTypes itself, so this line is where the level types come in.
  RegisterLevelTypes(reg);
}

// The core's and the flow's types, and the neighbours the flow touches.
void RegisterCoreTypes(engine::TypeRegistry& reg) {
  RegisterEvents(reg);
  RegisterSettings(reg);
  RegisterFlow(reg);
  RegisterDevCodes(reg);
  RegisterFlowNeighbours(reg);
}

}  // namespace

// Makes a new registry at each call and keeps no static copy, so types added to one do not show up
// in another. The shared_ptr lets several holders keep the same registry alive.
std::shared_ptr<engine::TypeRegistry> BuildTypeRegistry() {
  auto registry = std::make_shared<engine::TypeRegistry>();
  engine::RegisterRenderTypes(*registry);
  engine::RegisterCameraTypes(*registry);
  engine::RegisterAnimTypes(*registry);
  engine::RegisterParticleTypes(*registry);
  engine::RegisterPhysicsTypes(*registry);
  engine::RegisterUiTypes(*registry);
  engine::RegisterAudioTypes(*registry);
  engine::RegisterHapticTypes(*registry);
  // Covers the types registered in this file; the subsystems around it bring functions of their
  // own. A new subsystem needs a line in this list, or content cannot use its types by name.
  RegisterCoreTypes(*registry);
  RegisterEconomyTypes(*registry);
  RegisterWorldTypes(*registry);
  RegisterCharacterTypes(*registry);
  RegisterUiGameTypes(*registry);
  return registry;
}

}  // namespace vorn
