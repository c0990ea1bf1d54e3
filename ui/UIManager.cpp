/*
 * Turns game events into screen switches. Each listener names a target screen; SwitchToScreen
 * looks up the animations for the current and target pair and starts a routine that plays them one
 * after the other or together. Both routines end in FinishTransition, which hides the old screen,
 * records the new one and lets the next switch in. The isTransitioning flag is held from the
 * request to that point, so only one switch runs at a time.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <string>

#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace vorn {

namespace {

// An entry without a screen object is passed over, so an incomplete list does no harm here.
void SetScreenActive(const UIManager::ScreenDatum& screen, bool active) {
  if (engine::UiRect* rect = screen.screenRect.Get()) rect->GetObject().SetActive(active);
}

}  // namespace

void UIManager::Awake() {
  if (GameEvents* events = GameEvents::SceneInstance()) {
    // Listens for its whole life: the registrations go with the manager.
    events->onLevelAwake.AddListener({this, &UIManager::OnLevelAwake});
    events->onLevelGenerationComplete.AddListener({this, &UIManager::OnLevelGenerationComplete});
    events->onMainMenuFirstTouchReceived.AddListener(
        {this, &UIManager::OnMainMenuFirstTouchReceived});
    events->onGameLost.AddListener({this, &UIManager::OnGameLost});
    events->onGameWonStateEntered.AddListener({this, &UIManager::OnGameWonStateEntered});
    events->onGamePaused.AddListener({this, &UIManager::OnGamePaused});
    events->onGameResumed.AddListener({this, &UIManager::OnGameResumed});
  } else {
    engine::Log::Error("UIManager on '" + GetObject().Name() + "' finds no GameEvents");
  }
  // Without settings the counter is hidden, the same as when they turn it off.
  if (FPSCounterScreen) {
    const GameSettings* settings = AssetAccessor::Settings();
    FPSCounterScreen->SetActive(settings && settings->GetFPSCounterEnabled());
  }
  for (const ScreenDatum& screen : screens)
    SetScreenActive(screen, false);
}

// None has the value 0 and gets no entry, hence i + 1: index 0 is Loading (1) and index 5 is Pause
// (6). A new screen type must continue the numbering and raise kScreenCount.
void UIManager::OnValidate() {
  screens.resize(kScreenCount);
  for (int i = 0; i < kScreenCount; ++i)
    screens[i].screenType = static_cast<ScreenType>(i + 1);
}

// With the current type back at None, the next switch has no outgoing screen to animate or hide.
void UIManager::Startup() {
  for (const ScreenDatum& screen : screens)
    SetScreenActive(screen, false);
  currentScreenDatum = ScreenDatum{};
}

// Direction matters: Game to Pause and Pause to Game are separate entries. The reference points
// into the authored data, so SwitchToScreen copies it before starting a routine that runs over
// several frames.
const UIManager::ScreenPairTransitionData& UIManager::GetScreenPairTransitionData(
    ScreenType fromScreenType, ScreenType toScreenType) const {
  for (const ScreenPairTransitionDataWithScreens& t : transitions) {
    if (t.fromScreen == fromScreenType && t.toScreen == toScreenType)
      return t.screenPairTransitionData;
  }
  return defaultTransition;
}

// The pointer leads into `screens` and is good only until that list is resized.
const UIManager::ScreenDatum* UIManager::GetScreenDatumForType(ScreenType screenType) const {
  for (const ScreenDatum& screen : screens) {
    if (screen.screenType == screenType) return &screen;
  }
  return nullptr;
}

void UIManager::SwitchToScreen(ScreenType screenType) {
  if (isTransitioning) return;
  // Raised before the routine starts, so a second request in the same frame is already dropped.
  // FinishTransition lowers it.
  isTransitioning = true;
  const ScreenPairTransitionData pair =
      GetScreenPairTransitionData(currentScreenDatum.screenType, screenType);
  const ScreenDatum from = currentScreenDatum;
  // Starts with the requested type and no rectangle. If no entry is found, the animation returns
  // at once, yet the type still becomes current and listeners still hear of it.
  ScreenDatum to{screenType, {}};
  if (const ScreenDatum* found = GetScreenDatumForType(screenType)) {
    to = *found;
  } else {
    // Authored data lacks the screen: switch without one so the flow goes on.
    engine::Log::Error("UIManager on '" + GetObject().Name() + "' has no screen of type " +
                       std::to_string(static_cast<int>(screenType)));
  }
  if (pair.isSimultaneous) {
    StartRoutine(PerformSimultaneousTransitions(from, to, pair));
  } else {
    StartRoutine(PerformQueuedTransitions(from, to, pair));
  }
}

// The parameters are taken by value because the routine outlives the call that started it, whose
// locals are gone by the time it resumes. A side of type None is skipped, and the incoming screen
// does not appear until the outgoing animation is over.
engine::Routine UIManager::PerformQueuedTransitions(ScreenDatum from, ScreenDatum to,
                                                    ScreenPairTransitionData pair) {
  if (from.screenType != ScreenType::None)
    co_await PerformTransition(from, pair.fromScreenTransition);
  if (to.screenType != ScreenType::None) co_await PerformTransition(to, pair.toScreenTransition);
  FinishTransition(from, to);
}

// Both animations are started before either is awaited, so they overlap and the switch lasts as
// long as the longer one: 0.2 s out and 0.5 s in finish after about 0.5 s. A handle left empty by
// a None side is not awaited.
engine::Routine UIManager::PerformSimultaneousTransitions(ScreenDatum from, ScreenDatum to,
                                                          ScreenPairTransitionData pair) {
  engine::RoutineHandle outgoing;
  engine::RoutineHandle incoming;
  if (from.screenType != ScreenType::None)
    outgoing = StartRoutine(PerformTransition(from, pair.fromScreenTransition));
  if (to.screenType != ScreenType::None)
    incoming = StartRoutine(PerformTransition(to, pair.toScreenTransition));
  if (outgoing) co_await outgoing;
  if (incoming) co_await incoming;
  FinishTransition(from, to);
}

// Advances the screen once per frame from its start values to its end values. The rectangle is
// fetched from its reference again after each wait, since the object may have been destroyed
// meanwhile; the animation then simply ends, and the switch still finishes.
engine::Routine UIManager::PerformTransition(ScreenDatum screen, ScreenTransitionData data) {
  engine::UiRect* rect = screen.screenRect.Get();
  if (!rect) co_return;
  rect->GetObject().SetActive(true);
  const bool fades = data.startAlpha != 1 || data.endAlpha != 1;
  // The first frame shows the start alpha, not the screen at full opacity.
  if (fades) SetScreenAlpha(*rect, data.startAlpha);
  float elapsed = 0;
  while (elapsed < data.time) {
    // Game time stands still on the pause screen; its switches still run.
    const engine::Time& time = GetRuntime().GetTime();
    elapsed += time.paused ? time.unscaledDeltaTime : time.deltaTime;
    // The clamp makes the last step land exactly on the end values. With a time of 0.25 s and
    // frames of 0.1 s, t runs 0.4, 0.8 and then 1 instead of 1.2.
    const float t = engine::math::Clamp01(elapsed / data.time);
    rect = screen.screenRect.Get();
    if (!rect) co_return;
    rect->SetAnchoredPosition(
        engine::math::Lerp(data.startAnchoredPosition, data.endAnchoredPosition, t));
    rect->SetLocalEulerAngles(engine::math::Lerp(data.startRotation, data.endRotation, t));
    rect->SetLocalScale(engine::math::Lerp(data.startScale, data.endScale, t));
    if (fades) SetScreenAlpha(*rect, engine::math::Lerp(data.startAlpha, data.endAlpha, t));
    co_await engine::WaitFrame{};
  }
  // A zero-time animation still ends at its end alpha.
  rect = screen.screenRect.Get();
  if (fades && rect) SetScreenAlpha(*rect, data.endAlpha);
}

void UIManager::SetScreenAlpha(engine::UiRect& screen, float alpha) {
  alpha = engine::math::Clamp01(alpha);
  screen.GetObject().ForEachInChildren<engine::UiGraphic>(
      [this, alpha](engine::UiGraphic* graphic) { ApplyAlpha(graphic, alpha); }, true);
}

// A graphic's colour is recorded the first time a fade reaches it, before anything is multiplied,
// and each later call starts from that record. An authored opacity of 0.8 is drawn at 0.4 for
// alpha 0.5 and at 0.2 for alpha 0.25, not at a quarter of the 0.4 before it.
void UIManager::ApplyAlpha(engine::UiGraphic* graphic, float alpha) {
  auto known = std::find_if(authoredColors_.begin(), authoredColors_.end(),
                            [&](const auto& entry) { return entry.first.Get() == graphic; });
  if (known == authoredColors_.end()) {
    authoredColors_.emplace_back(graphic, graphic->color);
    // The search ended at the old end, which adding an entry invalidates, so the iterator is taken
    // anew.
    known = authoredColors_.end() - 1;
  }
  graphic->color = known->second;
  graphic->color.a *= alpha;
}

// The order matters: the new screen is recorded and the flag lowered before listeners are told, so
// a listener can read the current type and ask for the next switch from inside the event.
void UIManager::FinishTransition(const ScreenDatum& from, const ScreenDatum& to) {
  // A switch to the screen already shown must not end by hiding it.
  const bool sameScreen = from.screenRect.Get() == to.screenRect.Get();
  if (from.screenType != ScreenType::None && !sameScreen) SetScreenActive(from, false);
  currentScreenDatum = to;
  isTransitioning = false;
  onTransitionComplete.Invoke(to.screenType);
}

// Startup comes first so that Loading is entered from None, with no leftover screen of the
// previous state playing out. The level number is written only when both the label and the save
// manager exist.
void UIManager::OnLevelAwake() {
  Startup();
  SwitchToScreen(ScreenType::Loading);
  SaveDataManager* save = SaveDataManager::SceneInstance();
  if (currentLevelScreen && save) currentLevelScreen->text = std::to_string(save->CurrentLevel());
}

void UIManager::OnLevelGenerationComplete() {
  SwitchToScreen(ScreenType::MainMenu);
}
void UIManager::OnMainMenuFirstTouchReceived() {
  SwitchToScreen(ScreenType::Game);
}
void UIManager::OnGameLost() {
  SwitchToScreen(ScreenType::GameLost);
}
void UIManager::OnGameWonStateEntered() {
  SwitchToScreen(ScreenType::GameWon);
}
void UIManager::OnGamePaused() {
  SwitchToScreen(ScreenType::Pause);
}
// Shares its target with the first touch on the main menu; the screen being left, Pause or
// MainMenu, is what selects a different animation.
void UIManager::OnGameResumed() {
  SwitchToScreen(ScreenType::Game);
}

}  // namespace vorn
