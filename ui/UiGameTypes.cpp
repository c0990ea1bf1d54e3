#include "ui/UiGameTypes.h"

#include "ui/BackpackFullUI.h"
#include "ui/GameUIController.h"
#include "ui/OxygenWarningUI.h"
#include "ui/UIManager.h"

namespace vorn {

void RegisterUiGameTypes(engine::TypeRegistry& reg) {
  using M = UIManager;
  reg.Enum<M::ScreenType>("UIManager.ScreenType", {{"None", M::ScreenType::None},
                                                   {"Loading", M::ScreenType::Loading},
                                                   {"MainMenu", M::ScreenType::MainMenu},
                                                   {"Game", M::ScreenType::Game},
                                                   {"GameLost", M::ScreenType::GameLost},
                                                   {"GameWon", M::ScreenType::GameWon}});
  reg.Record<M::ScreenDatum>("UIManager.ScreenDatum")
      .Field("screenType", &M::ScreenDatum::screenType)
      .Field("screenRect", &M::ScreenDatum::screenRect);
  reg.Record<M::ScreenTransitionData>("UIManager.ScreenTransitionData")
      .Field("startAnchoredPosition", &M::ScreenTransitionData::startAnchoredPosition)
      .Field("startRotation", &M::ScreenTransitionData::startRotation)
      .Field("startScale", &M::ScreenTransitionData::startScale)
      .Field("endAnchoredPosition", &M::ScreenTransitionData::endAnchoredPosition)
      .Field("endRotation", &M::ScreenTransitionData::endRotation)
      .Field("endScale", &M::ScreenTransitionData::endScale)
      .Field("time", &M::ScreenTransitionData::time);
  reg.Record<M::ScreenPairTransitionData>("UIManager.ScreenPairTransitionData")
      .Field("fromScreenTransition", &M::ScreenPairTransitionData::fromScreenTransition)
      .Field("toScreenTransition", &M::ScreenPairTransitionData::toScreenTransition)
      .Field("isSimultaneous", &M::ScreenPairTransitionData::isSimultaneous);
  reg.Record<M::ScreenPairTransitionDataWithScreens>(
         "UIManager.ScreenPairTransitionDataWithScreens")
      .Field("fromScreen", &M::ScreenPairTransitionDataWithScreens::fromScreen)
      .Field("toScreen", &M::ScreenPairTransitionDataWithScreens::toScreen)
      .Field("screenPairTransitionData",
             &M::ScreenPairTransitionDataWithScreens::screenPairTransitionData);
  reg.Component<M>()
      .Field("screens", &M::screens)
      .Field("defaultTransition", &M::defaultTransition)
      .Field("transitions", &M::transitions)
      .Field("currentLevelScreen", &M::currentLevelScreen)
      .Field("FPSCounterScreen", &M::FPSCounterScreen)
      .Field("onTransitionComplete", &M::onTransitionComplete);
  reg.Component<GameUIController>();
  reg.Component<BackpackFullUI>();
  reg.Component<OxygenWarningUI>()
      .Field("fadeTime", &OxygenWarningUI::fadeTime)
      .Field("fadeDistance", &OxygenWarningUI::fadeDistance)
      .Field("percentOxygenLeftText", &OxygenWarningUI::percentOxygenLeftText)
      .Field("oxygenWarningImage", &OxygenWarningUI::oxygenWarningImage);
}

}  // namespace vorn
