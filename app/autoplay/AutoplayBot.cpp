#include "app/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "character/JumpTrigger.h"
#include "character/OxygenAreaTrigger.h"
#include "character/PlayerCharacter.h"
#include "character/UIAnalogStick.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "economy/DissolvableObject.h"
#include "economy/GameStateHandInTrigger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "flow/GameLostState.h"
#include "flow/GameState.h"
#include "flow/GameStateWinTrigger.h"
#include "flow/GameWonState.h"
#include "level/LevelGenerator.h"
#include "level/LevelSegment.h"
#include "ui/UIManager.h"

namespace vorn {
namespace {

using engine::Vec2;
using engine::Vec3;

// Close enough to a route point to count it as passed.
constexpr float kReachDistance = 1.0f;
// The final exit is the island's edge: stop short of it.
constexpr float kEdgeMargin = 1.5f;
// Oxygen kept in hand beyond the way back, in percent, and the factor on the
// straight-line distance for the way's bends.
constexpr float kOxygenMargin = 12.0f;
constexpr float kDetourFactor = 1.4f;
// Refilled enough to go on.
constexpr float kOxygenFull = 98.0f;
constexpr const char* kNoGoal = "the end of the island (the level holds no goal)";
// Frames of still vertical speed that make a landing.
constexpr int kLandingFrames = 4;

float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// The point of segment ab nearest to p, on the horizontal plane.
Vec3 NearestOnLeg(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec2 ab(b.x - a.x, b.z - a.z);
  const float len2 = glm::dot(ab, ab);
  const float t =
      len2 > 0 ? std::clamp(glm::dot(Vec2(p.x - a.x, p.z - a.z), ab) / len2, 0.f, 1.f) : 0.f;
  return a + (b - a) * t;
}

bool ScreenInPlace(const UIManager* ui, UIManager::ScreenType type) {
  return ui && ui->CurrentScreenType() == type && !ui->isTransitioning;
}

template <class T>
bool StateOn(const engine::Runtime& rt) {
  const T* state = rt.FindObjectOfType<T>();
  return state && state->Enabled();
}

// Where a volume's collider sits, or its object's position.
Vec3 VolumeCenter(const engine::Component& c) {
  if (const auto* collider = c.GetComponent<engine::Collider>()) {
    return collider->WorldBounds().center;
  }
  return c.GetTransform().Position();
}

// A press at `point` lands on `control` (or on something drawn inside it).
bool LandsOn(const engine::UiModule& ui, Vec2 point, const engine::Object& control) {
  for (const engine::Object* o = ui.Raycast(point); o; o = o->Parent()) {
    if (o == &control) return true;
  }
  return false;
}

Vec2 Centre(const engine::ScreenRect& r) {
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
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
    Lift(input);
    const GameLostState* lost = rt.FindObjectOfType<GameLostState>();
    cause_ = lost->deathNotification ? lost->deathNotification->text : "death";
    return Outcome::Lost;
  }
  if (StateOn<GameWonState>(rt)) {
    Lift(input);
    const UIManager* ui = rt.FindObjectOfType<UIManager>();
    if (!ScreenInPlace(ui, UIManager::ScreenType::GameWon)) return Outcome::Playing;
    if (nextLevelRequested_ && PressNextLevel(rt, input)) nextLevelRequested_ = false;
    return Outcome::Won;
  }
  if (menu_ != Menu::Playing) {
    MenuFrame(rt, input);
    return Outcome::Playing;
  }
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
  route_.clear();
  unlockedPlots_.clear();
  cause_.clear();
  held_ = onStick_ = airborne_ = false;
  groundedFrames_ = 0;
  watchedTarget_.clear();
}

// The first touch counts once the main menu is in place; the finger stays
// down until the game screen has come, as a player's would.
void AutoplayBot::MenuFrame(const engine::Runtime& rt, engine::Input& input) {
  const UIManager* ui = rt.FindObjectOfType<UIManager>();
  const Vec2 centre(input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.5f);
  if (menu_ == Menu::WaitForMenu) {
    cause_ = "waiting for the main menu";
    if (!ScreenInPlace(ui, UIManager::ScreenType::MainMenu)) return;
    input.SetPointer(true, centre);
    held_ = true;
    at_ = centre;
    menu_ = Menu::Touching;
    levelStarted_ = true;
    return;
  }
  cause_ = "waiting for the game screen";
  if (!ScreenInPlace(ui, UIManager::ScreenType::Game)) return;
  Lift(input);
  menu_ = Menu::Playing;
}

bool AutoplayBot::PressNextLevel(const engine::Runtime& rt, engine::Input& input) {
  const UIManager* ui = rt.FindObjectOfType<UIManager>();
  const engine::Object* button = ui ? ScreenButton(*ui, UIManager::ScreenType::GameWon) : nullptr;
  return button && Click(rt, input, *button);
}

AutoplayBot::Outcome AutoplayBot::PlayFrame(const engine::Runtime& rt, engine::Input& input) {
  const PlayerCharacter* player = rt.FindObjectOfType<PlayerCharacter>();
  const LevelGenerator* generator = rt.FindObjectOfType<LevelGenerator>();
  if (!player || !generator) {
    cause_ = "no player character in the scene";
    return Outcome::Stalled;
  }
  if (route_.empty()) BuildRoute(*generator);
  const Waypoint target = NextTarget(rt, *player);
  cause_ = target.name;
  TrackProgress(rt, *player, target);
  if (rt.GetTime().time - lastProgress_ > kStallSeconds) {
    Lift(input);
    cause_ = "no progress for 30 s toward " + target.name;
    return Outcome::Stalled;
  }

  // A jump pad throws the character only while the finger is up: a held
  // stick replaces the rise on the next grounded step.
  const engine::Rigidbody* body = player->CharacterRigidbody();
  const float rise = body ? body->Velocity().y : 0.f;
  if (held_ && onStick_ && (!player->IsOnGround() || rise > 1.0f)) airborne_ = true;
  if (airborne_) {
    Lift(input);
    groundedFrames_ = std::abs(rise) < 0.05f && player->IsOnGround() ? groundedFrames_ + 1 : 0;
    if (groundedFrames_ < kLandingFrames) return Outcome::Playing;
    airborne_ = false;
  }

  const Vec3 here = player->GetTransform().Position();
  if (Flat(here, target.position) < 0.3f) {
    Lift(input);
    // Nothing more to walk to: a level without a goal cannot be won.
    if (target.name != kNoGoal) return Outcome::Playing;
    cause_ = std::string("nothing left to walk to: ") + kNoGoal;
    return Outcome::Stalled;
  }
  Steer(rt, input, *player, RouteStep(here, target.position));
  return Outcome::Playing;
}

// --- the plan -----------------------------------------------------------------

void AutoplayBot::BuildRoute(const LevelGenerator& generator) {
  auto add = [this](const Vec3& p) {
    if (route_.empty() || Flat(route_.back(), p) > 0.1f) route_.push_back(p);
  };
  for (const auto& ref : generator.LevelSegments()) {
    const LevelSegment* segment = ref.Get();
    if (!segment || !segment->Entrance() || !segment->Exit()) continue;
    const Vec3 in = segment->Entrance()->Position();
    const Vec3 out = segment->Exit()->Position();
    // A turning segment bends where the entrance's heading meets the exit.
    Vec3 ahead = segment->Entrance()->Forward();
    ahead.y = 0;
    add(in);
    if (glm::length(ahead) > 0) {
      ahead = glm::normalize(ahead);
      const Vec3 bend = in + ahead * glm::dot(out - in, ahead);
      if (glm::dot(out - in, ahead) > 0.5f && Flat(bend, out) > 0.5f) add(bend);
    }
    add(out);
  }
  if (route_.size() >= 2) {
    // Stop short of the island's far edge.
    Vec3& last = route_.back();
    const Vec3 before = route_[route_.size() - 2];
    const float len = Flat(last, before);
    if (len > kEdgeMargin) last = before + (last - before) * ((len - kEdgeMargin) / len);
  }
}

size_t AutoplayBot::NearestLeg(Vec3 p) const {
  size_t best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i + 1 < route_.size(); ++i) {
    const float d = Flat(NearestOnLeg(route_[i], route_[i + 1], p), p);
    if (d < bestDistance - 1e-4f) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Along the route's legs from where the character is to the leg nearest the
// target, then straight to the target: straight lines across a bend could
// cross water.
Vec3 AutoplayBot::RouteStep(Vec3 from, Vec3 target) const {
  if (route_.size() < 2) return target;
  const size_t here = NearestLeg(from);
  const size_t there = NearestLeg(target);
  if (here == there) return target;
  const Vec3 next = here < there ? route_[here + 1] : route_[here];
  if (Flat(from, next) > kReachDistance * 0.5f) return next;
  // At the joint: head along the next leg already.
  const size_t leg = here < there ? here + 1 : here - 1;
  return here < there ? route_[leg + 1] : route_[leg];
}

AutoplayBot::Waypoint AutoplayBot::NextTarget(const engine::Runtime& rt,
                                              const PlayerCharacter& player) {
  const Vec3 here = player.GetTransform().Position();
  const GameSettings* settings = AssetAccessor::Settings();

  // Oxygen first: the way back to the nearest area at full speed, and a margin.
  const OxygenAreaTrigger* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  for (const OxygenAreaTrigger* area : rt.FindObjectsOfType<OxygenAreaTrigger>()) {
    const float d = Flat(VolumeCenter(*area), here);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = area;
    }
  }
  if (nearest && settings && player.MaxSidewaysSpeed() > 0) {
    const float need = nearestDistance * kDetourFactor / player.MaxSidewaysSpeed() *
                           settings->oxygenLossPerSecond +
                       kOxygenMargin;
    const bool refilling = player.IsInOxygenArea() && player.CurrentOxygen() < kOxygenFull &&
                           watchedTarget_ == "oxygen";
    if (player.CurrentOxygen() < need || refilling) {
      const Vec3 centre = VolumeCenter(*nearest);
      return {player.IsInOxygenArea() ? here : centre, "oxygen"};
    }
  }

  // The goal: a winning hand-in point (gather its price, then pay in its
  // volume), else a win volume.
  if (const auto* goal = rt.FindObjectOfType<GameStateHandInTrigger>()) {
    return HandInTarget(rt, player, *goal, "the goal");
  }
  if (const auto* goal = rt.FindObjectOfType<GameStateWinTrigger>()) {
    return {VolumeCenter(*goal), "the goal"};
  }
  if (route_.empty()) return {here, "a level without segments"};
  return {route_.back(), kNoGoal};
}

// What a hand-in point still needs beyond what is carried comes from the
// nearest source that has pieces left; with all of it in the backpack, the
// bot stands in the point's volume until the price is paid.
AutoplayBot::Waypoint AutoplayBot::HandInTarget(const engine::Runtime& rt,
                                                const PlayerCharacter& player,
                                                const ResourceHandInPoint& point,
                                                const std::string& name) const {
  const ResourceCollection& price = point.resourceRequirements;
  const ResourceCollection& paid = point.resourcesPaid;
  const int wood = price.Wood - paid.Wood - player.CurrentWoodAmount();
  const int rock = price.Rock - paid.Rock - player.CurrentRockAmount();
  const Vec3 here = player.GetTransform().Position();
  if ((wood > 0 || rock > 0) && player.FreeSpaceInBackpack() > 0) {
    const DissolvableObject* source = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const DissolvableObject* d : rt.FindObjectsOfType<DissolvableObject>()) {
      const bool wanted =
          d->resourceType == DissolvableObject::ResourceTypeEnum::Wood ? wood > 0 : rock > 0;
      if (!wanted || d->IsGrowing() || d->NumberOfChunksLeft() == 0) continue;
      const float distance = Flat(d->GetTransform().Position(), here);
      if (distance < best) {
        best = distance;
        source = d;
      }
    }
    if (source) {
      // Close enough to pull it apart, not so close as to push into it.
      const GameSettings* settings = AssetAccessor::Settings();
      const float reach = settings ? settings->pickupRadius * 0.6f : 1.0f;
      const Vec3 at = source->GetTransform().Position();
      const float distance = Flat(at, here);
      const Vec3 stand = distance <= reach ? here : at + (here - at) * (reach / distance);
      return {stand, std::string(wood > 0 ? "wood" : "rock") + " for " + name};
    }
    return {VolumeCenter(point), "paying at " + name + " (no source of what it still needs)"};
  }
  return {VolumeCenter(point), "paying at " + name};
}

void AutoplayBot::TrackProgress(const engine::Runtime& rt, const PlayerCharacter& player,
                                const Waypoint& target) {
  const double now = rt.GetTime().time;
  const float distance = Flat(player.GetTransform().Position(), target.position);
  if (target.name != watchedTarget_) {
    watchedTarget_ = target.name;
    carried_ = player.CurrentWoodAmount() + player.CurrentRockAmount() + player.Money();
    bestDistance_ = distance;
    lastProgress_ = now;
    return;
  }
  // Standing still where it should be (refilling, paying, gathering) is
  // progress too; the payment and gathering plans say so by their targets.
  const int carried = player.CurrentWoodAmount() + player.CurrentRockAmount() + player.Money();
  if (distance < bestDistance_ - 0.25f || carried != carried_) {
    carried_ = carried;
    bestDistance_ = std::min(bestDistance_, distance);
    lastProgress_ = now;
  }
}

// --- the finger ---------------------------------------------------------------

void AutoplayBot::Steer(const engine::Runtime& rt, engine::Input& input,
                        const PlayerCharacter& player, Vec3 toward) {
  const UIAnalogStick* stick = rt.FindObjectOfType<UIAnalogStick>();
  const engine::UiModule* uiModule = rt.GetModule<engine::UiModule>();
  const auto* area = stick ? stick->GetComponent<engine::UiRect>() : nullptr;
  if (!stick || !uiModule || !area || !area->IsLaidOut()) {
    Lift(input);
    return;
  }
  if (held_ && onStick_ && !stick->pointerDown) {
    // The press did not reach the stick: lift and press again.
    Lift(input);
    return;
  }
  if (!held_) {
    const Vec2 centre = Centre(area->Rect());
    if (!LandsOn(*uiModule, centre, stick->GetObject())) return;
    input.SetPointer(true, centre);
    held_ = onStick_ = true;
    pressedAt_ = at_ = centre;
    return;
  }

  const Vec3 here = player.GetTransform().Position();
  Vec2 want(toward.x - here.x, toward.z - here.z);
  const float distance = glm::length(want);
  if (distance < 1e-4f) return;
  want /= distance;
  const float reach = std::clamp(distance / 1.5f, 0.35f, 1.0f);
  Vec2 drag = want * reach;
  const GameSettings* settings = AssetAccessor::Settings();
  if (settings && settings->cameraType == GameSettings::CameraType::ThirdPerson) {
    // Turn toward the target (positive drag turns clockwise seen from above)
    // and walk only while roughly facing it.
    Vec3 f = player.GetTransform().Forward();
    const float angle = std::atan2(f.z * want.x - f.x * want.y, f.x * want.x + f.z * want.y);
    const float turn = std::clamp(angle / glm::radians(20.0f), -1.0f, 1.0f);
    const float walk = std::abs(angle) < glm::radians(25.0f) ? std::cos(angle) * reach : 0.0f;
    drag = Vec2(turn, walk);
    if (glm::length(drag) > 1) drag = glm::normalize(drag);
  }
  at_ = pressedAt_ + drag * stick->radius;
  input.SetPointer(true, at_);
}

void AutoplayBot::Lift(engine::Input& input) {
  if (!held_) return;
  input.SetPointer(false, at_);
  held_ = onStick_ = false;
}

// A press and release inside the control, once the press is known to land
// on it; the finger must be up first.
bool AutoplayBot::Click(const engine::Runtime& rt, engine::Input& input,
                        const engine::Object& control) {
  if (held_) {
    Lift(input);
    return false;
  }
  const engine::UiModule* uiModule = rt.GetModule<engine::UiModule>();
  const auto* rect = control.GetComponent<engine::UiRect>();
  if (!uiModule || !rect || !rect->IsLaidOut()) return false;
  const Vec2 centre = Centre(rect->Rect());
  if (!LandsOn(*uiModule, centre, control)) return false;
  input.Tap(centre);
  at_ = centre;
  return true;
}

}  // namespace vorn
