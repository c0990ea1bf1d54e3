/*
 * Steps through one pause per level as a small state machine, advanced by a call to Frame each
 * frame. A step that taps moves on once the finger reports the tap; the next then waits until the
 * game's state and screen have both followed. Reset arms it again, and ResumeUnasked works apart
 * from these steps, keeping no state.
 */
#include "app/autoplay/PauseOnce.h"

#include <string_view>

#include "engine/scene/Runtime.h"
#include "engine/ui/UiButton.h"
#include "flow/GameState.h"
#include "flow/PauseState.h"
#include "ui/UIManager.h"

namespace vorn::autoplay {
namespace {

using Screen = UIManager::ScreenType;

template <class T>
bool On(const engine::Runtime& rt) {
  const T* state = rt.FindObjectOfType<T>();
  return state && state->Enabled();
}

bool InPlace(const engine::Runtime& rt, Screen type) {
  const UIManager* ui = rt.FindObjectOfType<UIManager>();
  return ui && ui->CurrentScreenType() == type && !ui->isTransitioning;
}

// The button of that name on a screen, or null.
const engine::Object* Control(const engine::Runtime& rt, Screen type, std::string_view name) {
  const UIManager* ui = rt.FindObjectOfType<UIManager>();
  const UIManager::ScreenDatum* screen = ui ? ui->GetScreenDatumForType(type) : nullptr;
  if (!screen || !screen->screenRect) return nullptr;
  for (const engine::UiButton* button :
       screen->screenRect->GetObject().GetComponentsInChildren<engine::UiButton>()) {
    if (button->GetObject().Name() == name) return &button->GetObject();
  }
  return nullptr;
}

bool Tap(const engine::Runtime& rt, engine::Input& input, Finger& finger, Screen screen,
         std::string_view name) {
  const engine::Object* control = Control(rt, screen, name);
  // False covers both a missing button and a finger not yet ready to tap, so callers simply try
  // again next frame.
  return control && finger.Click(rt, input, *control);
}

}  // namespace

bool PauseOnce::ResumeUnasked(const engine::Runtime& rt, engine::Input& input, Finger& finger) {
  if (!On<PauseState>(rt)) return false;
  // The result can be ignored: the tap is tried each frame until the pause state goes off.
  if (InPlace(rt, Screen::Pause)) Tap(rt, input, finger, Screen::Pause, "ResumeButton");
  return true;
}

void PauseOnce::Reset() {
  step_ = Step::Waiting;
  playStart_.reset();
  pausedFrames_ = 0;
  resumed_ = false;
  failure_.clear();
}

bool PauseOnce::Frame(const engine::Runtime& rt, engine::Input& input, Finger& finger) {
  const double now = rt.GetTime().time;
  switch (step_) {
    case Step::Waiting:
      if (!On<GameState>(rt)) return false;
      // Set on the first frame of play only, so the wait counts from there and not from the
      // level's loading.
      if (!playStart_) playStart_ = now;
      if (now - *playStart_ < kAfterPlaySeconds) return false;
      step_ = Step::Opening;
      [[fallthrough]];
    case Step::Opening:
      // The frame is claimed even when the tap fails, or the bot would steer and put the finger
      // back down before the button can be tapped.
      if (Tap(rt, input, finger, Screen::Game, "PauseButton")) step_ = Step::Paused;
      pausedFrames_ = 0;
      return true;
    case Step::Paused:
      if (!On<PauseState>(rt) || !InPlace(rt, Screen::Pause)) return true;
      if (pausedFrames_++ == 0) {
        pausedTime_ = now;
        screenFrame_ = rt.GetTime().frameCount;
      }
      // Exact comparison is meant: a stopped clock gives the identical value. After a failure the
      // step stays here and Resume is not tapped.
      if (now != pausedTime_) {
        failure_ = "game time ran on the pause screen: " + std::to_string(now - pausedTime_) + " s";
        return true;
      }
      if (pausedFrames_ >= kPausedFrames && Tap(rt, input, finger, Screen::Pause, "ResumeButton"))
        step_ = Step::Resuming;
      return true;
    case Step::Resuming:
      // Holds the bot back until the game screen has finished coming in; the frame that finds it
      // in place is already the bot's to play.
      if (!On<GameState>(rt) || !InPlace(rt, Screen::Game)) return true;
      step_ = Step::Done;
      resumed_ = true;
      return false;
    case Step::Done:
      return false;
  }
  return false;
}

std::optional<PauseOnce::Resumed> PauseOnce::TakeResumed() {
  if (!resumed_) return std::nullopt;
  resumed_ = false;
  // Play begun at 2.0 and paused at 12.5 gives 10.5. Clearing the flag first hands each pause out
  // once.
  return Resumed{pausedTime_ - playStart_.value_or(pausedTime_), screenFrame_};
}

}  // namespace vorn::autoplay
