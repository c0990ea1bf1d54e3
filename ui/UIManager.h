#pragma once
// Shows one full screen at a time (loading, main menu, in-game, lost, won,
// pause)
// and animates every switch: the outgoing screen plays its outgoing animation
// and the incoming one its incoming animation, one after the other or both at
// once, as authored per ordered pair of screens. A switch asked for while
// another is running is dropped, not queued. When a switch has finished,
// onTransitionComplete carries the new screen's type.
//
// Each screen is a rectangle element on the interface canvas whose object is
// active exactly while the screen is shown or animating.
//
// An animation may also fade the screen: every image and label in it is drawn
// at its own authored opacity times the animation's alpha (1 to 1, the
// default, leaves the colours alone).

#include <cstdint>
#include <utility>
#include <vector>

#include "core/EventWrapper.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"

namespace vorn {

class UIManager : public engine::Component {
  ENGINE_COMPONENT(UIManager)

 public:
  enum class ScreenType : int32_t {
    None = 0,
    Loading = 1,
    MainMenu = 2,
    Game = 3,
    GameLost = 4,
    GameWon = 5,
    Pause = 6
  };
  static constexpr int kScreenCount = 6;

  struct ScreenDatum {
    ScreenType screenType = ScreenType::None;
    engine::Ref<engine::UiRect> screenRect;
  };

  // One animation of one screen; angles in degrees, interpolated as plain
  // numbers (0 to 360 is a full turn).
  struct ScreenTransitionData {
    engine::Vec3 startAnchoredPosition{0};
    engine::Vec3 startRotation{0};
    engine::Vec3 startScale{1};
    engine::Vec3 endAnchoredPosition{0};
    engine::Vec3 endRotation{0};
    engine::Vec3 endScale{1};
    float startAlpha = 1;
    float endAlpha = 1;
    float time = 0;
  };

  struct ScreenPairTransitionData {
    ScreenTransitionData fromScreenTransition;
    ScreenTransitionData toScreenTransition;
    bool isSimultaneous = false;
  };

  struct ScreenPairTransitionDataWithScreens {
    ScreenType fromScreen = ScreenType::None;
    ScreenType toScreen = ScreenType::None;
    ScreenPairTransitionData screenPairTransitionData;
  };

  void Awake() override;
  // Keeps `screens` at one entry per screen type, in enumeration order; the
  // screen objects already assigned stay where they are.
  void OnValidate() override;

  ScreenType CurrentScreenType() const { return currentScreenDatum.screenType; }

  // Hides every screen and forgets the current one.
  void Startup();
  // The first pair-specific entry for (from, to), else the default.
  const ScreenPairTransitionData& GetScreenPairTransitionData(ScreenType fromScreenType,
                                                              ScreenType toScreenType) const;
  // The first entry of `screens` with that type, or null.
  const ScreenDatum* GetScreenDatumForType(ScreenType screenType) const;

  engine::Routine PerformQueuedTransitions(ScreenDatum fromScreenDatum, ScreenDatum toScreenDatum,
                                           ScreenPairTransitionData screenPairTransitionData);
  engine::Routine PerformSimultaneousTransitions(ScreenDatum fromScreenDatum,
                                                 ScreenDatum toScreenDatum,
                                                 ScreenPairTransitionData screenPairTransitionData);
  engine::Routine PerformTransition(ScreenDatum screenDatum,
                                    ScreenTransitionData screenTransitionData);

  // The listeners on the scene's game events.
  void OnLevelAwake();
  void OnLevelGenerationComplete();
  void OnMainMenuFirstTouchReceived();
  void OnGameLost();
  void OnGameWonStateEntered();
  void OnGamePaused();
  void OnGameResumed();

  std::vector<ScreenDatum> screens;
  ScreenPairTransitionData defaultTransition;
  std::vector<ScreenPairTransitionDataWithScreens> transitions;
  engine::Ref<engine::UiLabel> currentLevelScreen;
  engine::Ref<engine::Object> FPSCounterScreen;  // NOLINT: authored name
  // Raised with the screen reached when a switch has finished.
  EventWrapper<ScreenType> onTransitionComplete;

  ScreenDatum currentScreenDatum;
  bool isTransitioning = false;

 private:
  void SwitchToScreen(ScreenType screenType);
  void FinishTransition(const ScreenDatum& from, const ScreenDatum& to);
  // Draws every graphic of `screen` at `alpha` times its authored opacity.
  void SetScreenAlpha(engine::UiRect& screen, float alpha);
  // One graphic at `alpha` times its authored colour.
  void ApplyAlpha(engine::UiGraphic* graphic, float alpha);

  // The authored colour of each graphic a fade has touched, so fades never
  // compound.
  std::vector<std::pair<engine::Ref<engine::UiGraphic>, engine::Color>> authoredColors_;
};

}  // namespace vorn
