#include "app/autoplay/AutoplayBot.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "character/PlayerCharacter.h"
#include "core/Saturating.h"
#include "economy/DissolveChunk.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/UnlockableLand.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "flow/GameLostState.h"
#include "flow/GameState.h"
#include "flow/GameWonState.h"
#include "flow/NextGoal.h"
#include "level/LevelGenerator.h"
#include "ui/UIManager.h"

namespace vorn {
namespace {

using engine::Vec2;
using engine::Vec3;

// Seconds without getting nearer a source before another is tried.
constexpr float kBlockedSeconds = 5.0f;

// Moving is taken as getting nearer: the bot only walks toward what it
// needs, and round an obstacle the straight distance grows for a while.
constexpr float kStillMetres = 0.005f;

// What the player holds, summed without wrapping near the int limit.
int Carried(const PlayerCharacter& player) {
  return SaturatingAdd(SaturatingAdd(player.CurrentWoodAmount(), player.CurrentRockAmount()),
                       player.Money());
}

// Pulling a source apart: the character's search holds one, or a piece of
// one is still on its way to the backpack.
bool Gathering(const engine::Runtime& rt, const PlayerCharacter& player) {
  if (player.isCollectingResources) return true;
  const auto pieces = rt.FindObjectsOfType<DissolveChunk>();
  return std::any_of(pieces.begin(), pieces.end(),
                     [&player](const DissolveChunk* c) { return c->TargetCharacter() == &player; });
}

bool ScreenInPlace(const UIManager* ui, UIManager::ScreenType type) {
  return ui && ui->CurrentScreenType() == type && !ui->isTransitioning;
}

template <class T>
bool StateOn(const engine::Runtime& rt) {
  const T* state = rt.FindObjectOfType<T>();
  return state && state->Enabled();
}

const engine::Object* ScreenButton(const UIManager& ui, UIManager::ScreenType type) {
  const UIManager::ScreenDatum* screen = ui.GetScreenDatumForType(type);
  if (!screen || !screen->screenRect) return nullptr;
  const auto* button = screen->screenRect->GetObject().GetComponentInChildren<engine::UiButton>();
  return button ? &button->GetObject() : nullptr;
}

}  // namespace

bool AutoplayBot::TakeLevelStart() {
  const bool started = levelStarted_;
  levelStarted_ = false;
  return started;
}

AutoplayBot::Outcome AutoplayBot::Frame(const engine::Runtime& rt, engine::Input& input) {
  if (LevelChanged(rt)) StartLevel(*rt.FindObjectOfType<LevelGenerator>());
  if (!level_) return Outcome::Playing;  // the preload scene
  if (StateOn<GameLostState>(rt)) {
    finger_.Lift(input);
    const GameLostState* lost = rt.FindObjectOfType<GameLostState>();
    cause_ = lost->deathNotification ? lost->deathNotification->text : "death";
    return Outcome::Lost;
  }
  if (StateOn<GameWonState>(rt)) {
    finger_.Lift(input);
    const UIManager* ui = rt.FindObjectOfType<UIManager>();
    if (!ScreenInPlace(ui, UIManager::ScreenType::GameWon)) return Outcome::Playing;
    if (nextLevelRequested_ && PressNextLevel(rt, input)) nextLevelRequested_ = false;
    return Outcome::Won;
  }
  if (menu_ != Menu::Playing) {
    MenuFrame(rt, input);
    return Outcome::Playing;
  }
  if (pause_ && pause_->Frame(rt, input, finger_)) {
    if (!pause_->Failed()) return Outcome::Playing;
    cause_ = pause_->Failure();
    return Outcome::Stalled;
  }
  if (autoplay::PauseOnce::ResumeUnasked(rt, input, finger_)) return Outcome::Playing;
  if (!StateOn<GameState>(rt)) return Outcome::Playing;
  return PlayFrame(rt, input);
}

bool AutoplayBot::LevelChanged(const engine::Runtime& rt) {
  const LevelGenerator* generator = rt.FindObjectOfType<LevelGenerator>();
  if (!generator) return false;
  return !level_ || !level_->alive;
}

void AutoplayBot::StartLevel(const LevelGenerator& generator) {
  level_ = generator.Life();
  menu_ = Menu::WaitForMenu;
  route_.Clear();
  way_.Clear();
  errands_.Clear();
  cause_.clear();
  finger_.Reset();
  if (pause_) pause_->Reset();
  watchedTarget_.clear();
  lastSeen_.reset();
  idleSeconds_ = 0;
}

// The first touch counts once the main menu is in place; the finger stays
// down until the game screen has come, as a player's would.
void AutoplayBot::MenuFrame(const engine::Runtime& rt, engine::Input& input) {
  const UIManager* ui = rt.FindObjectOfType<UIManager>();
  const Vec2 centre(input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.5f);
  if (menu_ == Menu::WaitForMenu) {
    cause_ = "waiting for the main menu";
    if (!ScreenInPlace(ui, UIManager::ScreenType::MainMenu)) return;
    finger_.Hold(input, centre);
    menu_ = Menu::Touching;
    levelStarted_ = true;
    return;
  }
  cause_ = "waiting for the game screen";
  if (!ScreenInPlace(ui, UIManager::ScreenType::Game)) return;
  finger_.Lift(input);
  menu_ = Menu::Playing;
}

bool AutoplayBot::PressNextLevel(const engine::Runtime& rt, engine::Input& input) {
  const UIManager* ui = rt.FindObjectOfType<UIManager>();
  const engine::Object* button = ui ? ScreenButton(*ui, UIManager::ScreenType::GameWon) : nullptr;
  return button && finger_.Click(rt, input, *button);
}

AutoplayBot::Outcome AutoplayBot::PlayFrame(const engine::Runtime& rt, engine::Input& input) {
  const PlayerCharacter* player = rt.FindObjectOfType<PlayerCharacter>();
  const LevelGenerator* generator = rt.FindObjectOfType<LevelGenerator>();
  if (!player || !generator) {
    cause_ = "no player character in the scene";
    return Outcome::Stalled;
  }
  if (route_.Empty()) route_.Build(*generator);
  const Waypoint target = errands_.NextTarget(rt, *player, route_, watchedTarget_);
  cause_ = target.name;
  TrackProgress(rt, *player, target);
  WatchIdle(rt, *player);
  const double now = rt.GetTime().time;
  if (target.source && now - lastProgress_ > kBlockedSeconds) {
    // Held back on the way to a source by something the way does not see
    // (a body too heavy to push): try another for a while.
    errands_.BlockSource(*target.source, now + kStallSeconds);
    watchedTarget_.clear();
    return Outcome::Playing;
  }
  if (now - lastProgress_ > kStallSeconds) {
    finger_.Lift(input);
    cause_ = "no progress for 30 s toward " + target.name;
    return Outcome::Stalled;
  }

  if (finger_.InTheAir(*player, input)) return Outcome::Playing;

  const Vec3 here = player->GetTransform().Position();
  if (Flat(here, target.position) < 0.3f) {
    finger_.Lift(input);
    // Nothing more to walk to: a level without a goal cannot be won.
    if (target.name != autoplay::Errands::kNoGoal) return Outcome::Playing;
    cause_ = std::string("nothing left to walk to: ") + autoplay::Errands::kNoGoal;
    return Outcome::Stalled;
  }
  // A full backpack takes nothing more on the way.
  const int avoid = player->FreeSpaceInBackpack() > 0 ? target.avoid : 0;
  finger_.Steer(rt, input, *player, way_.NextStep(rt, *player, route_, target.position, avoid));
  return Outcome::Playing;
}

void AutoplayBot::TrackProgress(const engine::Runtime& rt, const PlayerCharacter& player,
                                const Waypoint& target) {
  const double now = rt.GetTime().time;
  const float distance = Flat(player.GetTransform().Position(), target.position);
  if (target.name != watchedTarget_) {
    watchedTarget_ = target.name;
    carried_ = Carried(player);
    bestDistance_ = distance;
    lastProgress_ = now;
    return;
  }
  // Standing still where it should be (refilling, paying, gathering) is
  // progress too; the payment and gathering plans say so by their targets.
  const int carried = Carried(player);
  if (distance < bestDistance_ - 0.25f || carried != carried_) {
    carried_ = carried;
    bestDistance_ = std::min(bestDistance_, distance);
    lastProgress_ = now;
  }
}

void AutoplayBot::WatchIdle(const engine::Runtime& rt, const PlayerCharacter& player) {
  const engine::Time& time = rt.GetTime();
  // Frames between physics steps move nothing: the span is judged at the
  // next step.
  if (lastSeen_ && time.fixedTime == lastSeen_->fixedTime) return;
  const Seen seen{player.GetTransform().Position(), Carried(player), player.CurrentOxygen(),
                  time.time, time.fixedTime};
  const std::optional<Seen> last = std::exchange(lastSeen_, seen);
  if (!last) return;
  if (Flat(seen.at, last->at) >= kStillMetres || seen.carried != last->carried ||
      seen.oxygen > last->oxygen || Gathering(rt, player))
    return;
  const auto* goal = rt.FindObjectOfType<GameStateHandInTrigger>();
  if (goal && NextGoal::TakesFrom(*goal, player)) return;
  const std::vector<const UnlockableLand*> plots = NextGoal::PlotsOnTheWay(rt, route_.Line());
  if (std::any_of(plots.begin(), plots.end(),
                  [&player](const UnlockableLand* p) { return NextGoal::TakesFrom(*p, player); }))
    return;
  idleSeconds_ += seen.time - last->time;
}

}  // namespace vorn
