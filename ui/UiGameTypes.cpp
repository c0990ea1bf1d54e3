/*
 * Tells the type registry which C++ types, fields and methods of the game interface content can
 * refer to by name. RegisterUiGameTypes is the entry point: it registers the screen manager's
 * enum, then the records built on it, then the manager itself, and ends by calling
 * RegisterHudTypes for the remaining components. Each entry pairs a string with a member pointer.
 * The compiler checks the pointer but not the string, so a misspelt or outdated string still
 * compiles.
 */
#include "ui/UiGameTypes.h"

#include "character/PlayerCharacter.h"
#include "ui/BackpackFullUI.h"
#include "ui/CameraPushIn.h"
#include "ui/GameUIController.h"
#include "ui/GameWonUIController.h"
#include "ui/HandedLayout.h"
#include "ui/InteractButtonUI.h"
#include "ui/MoveHint.h"
#include "ui/OxygenWarningUI.h"
#include "ui/PauseScreenUI.h"
#include "ui/PayHereMarker.h"
#include "ui/UIManager.h"
#include "ui/WinConfetti.h"
#include "ui/WorldUIScaler.h"

namespace vorn {

namespace {

// Has internal linkage and is reached only through RegisterUiGameTypes. A component added here
// needs its listed members public, since this free function takes their addresses.
void RegisterHudTypes(engine::TypeRegistry& reg) {
  using G = GameUIController;
  // The strings follow the member names exactly, playerRockTest included. Renaming a member does
  // not change its string, and changing the string alone cuts off content that uses the old one.
  reg.Component<G>()
      .Field("currentLevelText", &G::currentLevelText)
      .Field("analogStick", &G::analogStick)
      .Field("playerWoodText", &G::playerWoodText)
      .Field("playerRockTest", &G::playerRockTest)
      .Field("playerMoneyText", &G::playerMoneyText)
      .Field("playerXPLevelText", &G::playerXPLevelText)
      .Field("playerOxygenSlider", &G::playerOxygenSlider)
      .Field("upgradeUI", &G::upgradeUI)
      .Field("gunUpgradeUI", &G::gunUpgradeUI)
      .Method("OnUpgradeAreaEntered", &G::OnUpgradeAreaEntered)
      .Method("OnUpgradeAreaExited", &G::OnUpgradeAreaExited)
      .Method("OnGunUpgradeAreaEntered", &G::OnGunUpgradeAreaEntered)
      .Method("OnGunUpgradeAreaExited", &G::OnGunUpgradeAreaExited)
      .Method("OnPlayerXPUpdated", &G::OnPlayerXPUpdated)
      .Method("TrackOxygen", &G::TrackOxygen);
  // Has no fields to author; content can only call its two operations.
  reg.Component<BackpackFullUI>()
      .Method("Show", &BackpackFullUI::Show)
      .Method("Hide", &BackpackFullUI::Hide);
  reg.Component<OxygenWarningUI>()
      .Field("fadeTime", &OxygenWarningUI::fadeTime)
      .Field("fadeDistance", &OxygenWarningUI::fadeDistance)
      .Field("percentOxygenLeftText", &OxygenWarningUI::percentOxygenLeftText)
      .Field("oxygenWarningImage", &OxygenWarningUI::oxygenWarningImage)
      .Method("SetPercentOxygenLeft", &OxygenWarningUI::SetPercentOxygenLeft);
  reg.Component<InteractButtonUI>()
      .Field("playerCharacter", &InteractButtonUI::playerCharacter)
      .Field("interactButtonUI", &InteractButtonUI::interactButtonUI)
      .Field("interactButton", &InteractButtonUI::interactButton)
      .Method("OnInteractButtonClicked", &InteractButtonUI::OnInteractButtonClicked);
  using S = WorldUIScaler;
  // The scaler's start and target scales and its lerp times are public too but stay unregistered,
  // as they are running state. The two GoTo methods are called from content alone, so without
  // these Method entries nothing could start a change. The content check reports its error under
  // the name scaleWithPlayer, so keep that string in step with it.
  reg.Component<S>()
      .Field("transformToScale", &S::transformToScale)
      .Field("scaleWithoutPlayer", &S::scaleWithoutPlayer)
      .Field("scaleWithPlayer", &S::scaleWithPlayer)
      .Field("time", &S::time)
      .Method("GoToWithPlayerScale", &S::GoToWithPlayerScale)
      .Method("GoToWithoutPlayerScale", &S::GoToWithoutPlayerScale);
  reg.Component<MoveHint>()
      .Field("panel", &MoveHint::panel)
      .Field("hand", &MoveHint::hand)
      .Field("dragFrom", &MoveHint::dragFrom)
      .Field("dragTo", &MoveHint::dragTo)
      .Field("loopSeconds", &MoveHint::loopSeconds)
      .Field("learnDistance", &MoveHint::learnDistance)
      .Field("level", &MoveHint::level);
  reg.Component<PayHereMarker>()
      .Field("sign", &PayHereMarker::sign)
      .Field("offset", &PayHereMarker::offset);
  // Registered without fields or methods: content can place the component but has nothing to set
  // on it.
  reg.Component<GameWonUIController>();
  reg.Component<CameraPushIn>()
      .Field("zoom", &CameraPushIn::zoom)
      .Field("time", &CameraPushIn::time);
  reg.Component<HandedLayout>().Field("mirrored", &HandedLayout::mirrored);
  // Four of the labels pair with the four toggles; versionLabel has no operation of its own.
  reg.Component<PauseScreenUI>()
      .Field("soundLabel", &PauseScreenUI::soundLabel)
      .Field("musicLabel", &PauseScreenUI::musicLabel)
      .Field("vibrationLabel", &PauseScreenUI::vibrationLabel)
      .Field("handLabel", &PauseScreenUI::handLabel)
      .Field("versionLabel", &PauseScreenUI::versionLabel)
      .Method("ToggleSound", &PauseScreenUI::ToggleSound)
      .Method("ToggleMusic", &PauseScreenUI::ToggleMusic)
      .Method("ToggleVibration", &PauseScreenUI::ToggleVibration)
      .Method("ToggleLeftHanded", &PauseScreenUI::ToggleLeftHanded);
  // WinConfetti already connects this method to the won event in Awake. Content that binds it to
  // that same event as well would run it twice per win.
  reg.Component<WinConfetti>().Method("OnGameWonStateEntered", &WinConfetti::OnGameWonStateEntered);
}

}  // namespace

// Goes from the inside out: each type is registered before the records or component that hold it.
// Keep that order when adding one.
void RegisterUiGameTypes(engine::TypeRegistry& reg) {
  using M = UIManager;
  // A new screen type needs its own pair here before content can name it.
  reg.Enum<M::ScreenType>("UIManager.ScreenType", {{"None", M::ScreenType::None},
                                                   {"Loading", M::ScreenType::Loading},
                                                   {"MainMenu", M::ScreenType::MainMenu},
                                                   {"Game", M::ScreenType::Game},
                                                   {"GameLost", M::ScreenType::GameLost},
                                                   {"GameWon", M::ScreenType::GameWon},
                                                   {"Pause", M::ScreenType::Pause}});
  // screenRect may be empty: validating a list that is too short appends entries without one.
  reg.Record<M::ScreenDatum>("UIManager.ScreenDatum")
      .Field("screenType", &M::ScreenDatum::screenType)
      .Field("screenRect", &M::ScreenDatum::screenRect);
  // The animation of one screen, from start pose and opacity to end pose and opacity over `time`
  // seconds. With a time of 0 the pose is not applied at all and the screen is simply shown.
  reg.Record<M::ScreenTransitionData>("UIManager.ScreenTransitionData")
      .Field("startAnchoredPosition", &M::ScreenTransitionData::startAnchoredPosition)
      .Field("startRotation", &M::ScreenTransitionData::startRotation)
      .Field("startScale", &M::ScreenTransitionData::startScale)
      .Field("endAnchoredPosition", &M::ScreenTransitionData::endAnchoredPosition)
      .Field("endRotation", &M::ScreenTransitionData::endRotation)
      .Field("endScale", &M::ScreenTransitionData::endScale)
      .Field("startAlpha", &M::ScreenTransitionData::startAlpha)
      .Field("endAlpha", &M::ScreenTransitionData::endAlpha)
      .Field("time", &M::ScreenTransitionData::time);
  // isSimultaneous decides whether the two times overlap or add up: 0.3 s and 0.5 s take 0.5 s
  // together or 0.8 s in turn.
  reg.Record<M::ScreenPairTransitionData>("UIManager.ScreenPairTransitionData")
      .Field("fromScreenTransition", &M::ScreenPairTransitionData::fromScreenTransition)
      .Field("toScreenTransition", &M::ScreenPairTransitionData::toScreenTransition)
      .Field("isSimultaneous", &M::ScreenPairTransitionData::isSimultaneous);
  // The two screens act as a directed key: an entry for MainMenu to Game does not serve Game to
  // MainMenu. Among entries with the same key the first in the list wins.
  reg.Record<M::ScreenPairTransitionDataWithScreens>(
         "UIManager.ScreenPairTransitionDataWithScreens")
      .Field("fromScreen", &M::ScreenPairTransitionDataWithScreens::fromScreen)
      .Field("toScreen", &M::ScreenPairTransitionDataWithScreens::toScreen)
      .Field("screenPairTransitionData",
             &M::ScreenPairTransitionDataWithScreens::screenPairTransitionData);
  // defaultTransition applies when no entry of `transitions` matches. Running state such as
  // isTransitioning is left out on purpose of keeping content to authored values, while the
  // onTransitionComplete event is registered as a field.
  reg.Component<M>()
      .Field("screens", &M::screens)
      .Field("defaultTransition", &M::defaultTransition)
      .Field("transitions", &M::transitions)
      .Field("currentLevelScreen", &M::currentLevelScreen)
      .Field("FPSCounterScreen", &M::FPSCounterScreen)
      .Field("onTransitionComplete", &M::onTransitionComplete);
  RegisterHudTypes(reg);
}

}  // namespace vorn
